/*
 * Works out the colours a control paints with. A designed colour is kept only while high contrast
 * is off. Otherwise, or when the colour is kSystemColor, the theme's colour for the same use is
 * given instead.
 */
#include "ui/shown_colors.h"

namespace oru::ui {

ShownColor ChooseColor(std::uint32_t designed, SystemColor themes, bool highContrast) {
    if (highContrast || designed == kSystemColor) return {std::nullopt, themes};
    return {designed, themes};
}

ShownColor BackgroundOf(const Control& control, bool highContrast) {
    if (control.Kind() == ControlKind::Edit) return ChooseColor(control.Color(), SystemColor::Window, highContrast);
    // Other controls take the first designed colour found from themselves up the parent chain; a
    // label on a panel designed as 0xFFFFFF shows that colour.
    for (const Control* c = &control; c != nullptr; c = c->Parent()) {
        if (c->Color() != kSystemColor) return ChooseColor(c->Color(), SystemColor::Window, highContrast);
    }
    return {std::nullopt, SystemColor::ButtonFace};
}

std::optional<ShownColor> TextColorOf(const Control& control, bool highContrast) {
    const std::uint32_t designed = control.ControlFont().color;
    // With no designed text colour and high contrast off, the system's own drawing picks the
    // colour.
    if (designed == kSystemColor && !highContrast) return std::nullopt;
    const SystemColor themes =
        control.Kind() == ControlKind::LinkLabel ? SystemColor::HotLight : SystemColor::WindowText;
    return ChooseColor(designed, themes, highContrast);
}

}  // namespace oru::ui
