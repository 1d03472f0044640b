/*
 * Turns the widget layer's colours into COLORREFs, a fixed 0xRRGGBB value by its bytes or a system
 * colour from the current theme, and reads whether high contrast is on.
 */
#include "ui/win32/theme_colors.h"

namespace oru::ui::win32 {
namespace {

COLORREF ToColorRef(std::uint32_t rgb) {
    // For example 0x336699 gives red 0x33, green 0x66 and blue 0x99.
    return RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
}

int SystemIndex(SystemColor color) {
    switch (color) {
        case SystemColor::Window:
            return COLOR_WINDOW;
        case SystemColor::WindowText:
            return COLOR_WINDOWTEXT;
        case SystemColor::HotLight:
            return COLOR_HOTLIGHT;
        case SystemColor::ButtonFace:
            break;
    }
    // ButtonFace, and any value outside the switch, falls to the button face colour.
    return COLOR_BTNFACE;
}

}  // namespace

bool HighContrastOn() {
    HIGHCONTRASTW contrast{sizeof contrast};
    // A failed query counts as high contrast off.
    return SystemParametersInfoW(SPI_GETHIGHCONTRAST, sizeof contrast, &contrast, 0) &&
           (contrast.dwFlags & HCF_HIGHCONTRASTON) != 0;
}

COLORREF ColorRefOf(const ShownColor& color) {
    if (color.fixed) return ToColorRef(*color.fixed);
    return GetSysColor(SystemIndex(color.system));
}

}  // namespace oru::ui::win32
