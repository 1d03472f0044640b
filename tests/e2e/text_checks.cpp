/*
 * Finds the visible, non-empty labels, check boxes, radio buttons and push buttons under a window
 * and measures each text with DrawTextW in the control's own font. Check then tests that the text
 * fits the client area and lies within the parent's client area. TextControls gathers the
 * controls. Measure turns each one into a screen rectangle from its client size, the room Beside
 * reserves and the alignment its kind implies. CheckTextsFit compares every pair of those
 * rectangles for overlap; the allowances scale with each control's window DPI.
 */
#include "text_checks.h"

#include <string>
#include <vector>

#include "driver_support.h"
#include "support/utf8_text.h"
#include "ui/win32/dpi.h"

namespace e2e {
namespace {

// One measured control: its handle, the text read from it, and the screen rectangle that
// CheckTextsFit compares pairwise.
struct ShownText {
    HWND control;
    std::wstring text;
    RECT onScreen;  // where the text itself is drawn
};

// Class names compare without regard to case, so "Button" and "BUTTON" both match.
bool IsButton(HWND control) {
    return lstrcmpiW(ClassOf(control).c_str(), L"Button") == 0;
}

// Only the style bits under BS_TYPEMASK name the button kind, so group boxes and owner-drawn
// buttons are neither push buttons nor marked.
bool IsPushButton(HWND control) {
    const LONG type = GetWindowLongW(control, GWL_STYLE) & BS_TYPEMASK;
    return IsButton(control) && (type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON);
}

// True for check boxes, radio buttons and three-state boxes, manual or automatic: the kinds that
// draw a mark beside their text.
bool IsMarked(HWND control) {
    const LONG type = GetWindowLongW(control, GWL_STYLE) & BS_TYPEMASK;
    return IsButton(control) && (type == BS_CHECKBOX || type == BS_AUTOCHECKBOX || type == BS_RADIOBUTTON ||
                                 type == BS_AUTORADIOBUTTON || type == BS_3STATE || type == BS_AUTO3STATE);
}

// Scales a 96-dpi length to the control's DPI with MulDiv's rounding; at 144 dpi, 16 becomes 24.
int AtDpi(HWND control, int pixelsAt96) {
    return MulDiv(pixelsAt96, static_cast<int>(oru::ui::win32::WindowDpi(control)), 96);
}

// Room beside the text that is not the text's, as Windows' themed controls
// draw them at 96 dpi: a check box's 13-pixel mark and 3 pixels after it; a
// push button's edge and focus frame, 4 pixels on each side.
int Beside(HWND control) {
    // Every other control, statics included, gets 0, and its text may use the whole client width.
    return IsMarked(control) ? AtDpi(control, 16) : IsPushButton(control) ? AtDpi(control, 8) : 0;
}

// EnumChildWindows also visits grandchildren; hidden controls and those with empty text are left
// out, since they show nothing to measure.
std::vector<HWND> TextControls(HWND window) {
    std::vector<HWND> found;
    EnumChildWindows(
        window,
        [](HWND child, LPARAM list) CALLBACK -> BOOL {
            // Statics of any style are taken; of the buttons, only the marked and push kinds.
            const bool text =
                lstrcmpiW(ClassOf(child).c_str(), L"Static") == 0 || IsMarked(child) || IsPushButton(child);
            if (text && IsWindowVisible(child) && !TextOf(child).empty()) {
                reinterpret_cast<std::vector<HWND>*>(list)->push_back(child);
            }
            // TRUE keeps the enumeration going over every child.
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&found));
    return found;
}

// Measures and checks one control; returns where its text lies on the screen.
ShownText Measure(HWND control, const std::string& where) {
    // The rectangle stays empty until the text's place is worked out below.
    ShownText shown{control, TextOf(control), {}};
    const LONG style = GetWindowLongW(control, GWL_STYLE);
    const bool button = IsButton(control);
    // A button wraps only with BS_MULTILINE; a static wraps only as SS_LEFT, and every other
    // static kind is measured as one line.
    const bool wraps = button ? (style & BS_MULTILINE) != 0 : (style & SS_TYPEMASK) == SS_LEFT;
    RECT client;
    GetClientRect(control, &client);
    const int mark = Beside(control);

    HDC dc = GetDC(control);
    // DrawTextW measures in the font selected into the DC, so the control's own font goes in
    // first; the old object is put back before the DC is released.
    const HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0)));
    // When the text wraps, DT_CALCRECT breaks lines at the width left after the mark and grows
    // only the bottom. Otherwise the right edge grows to the width of the single line.
    RECT text{0, 0, wraps ? client.right - mark : 0, 0};
    UINT format = DT_CALCRECT | DT_EXPANDTABS | (wraps ? DT_WORDBREAK : DT_SINGLELINE);
    // With SS_NOPREFIX a static shows '&' as it is; otherwise '&' marks a mnemonic and takes no
    // width.
    if (!button && (style & SS_NOPREFIX) != 0) format |= DT_NOPREFIX;
    DrawTextW(dc, shown.text.c_str(), -1, &text, format);
    SelectObject(dc, old);
    ReleaseDC(control, dc);

    // The needed width adds the mark or frame to the text. A 60-pixel text on a check box at 96
    // dpi needs 76, which must not exceed the client width.
    const int width = mark + text.right;
    const int height = text.bottom;
    Check(width <= client.right && height <= client.bottom,
          where + ": \"" + oru::support::WideToUtf8(shown.text) + "\" fits: needs " + std::to_string(width) + "x" +
              std::to_string(height) + ", has " + std::to_string(client.right) + "x" + std::to_string(client.bottom));

    POINT origin{0, 0};
    ClientToScreen(control, &origin);
    // Buttons centre their text on the height, push buttons also on the
    // width; statics start at the top left.
    const int top = origin.y + (button ? (client.bottom - height) / 2 : 0);
    // A push button centres its text together with its frame: needing 76 of 100 pixels, it starts
    // 12 pixels in.
    const int left = origin.x + (IsPushButton(control) ? (client.right - width) / 2 : 0);
    shown.onScreen = {left, top, left + width, top + height};

    RECT parent;
    GetClientRect(GetParent(control), &parent);
    // Mapping both corners of the parent's client rectangle puts it in screen coordinates, like
    // the text's rectangle.
    MapWindowPoints(GetParent(control), nullptr, reinterpret_cast<POINT*>(&parent), 2);
    RECT inside;
    // The intersection equals the text's rectangle only when no part of the text lies outside the
    // parent.
    IntersectRect(&inside, &shown.onScreen, &parent);
    Check(EqualRect(&inside, &shown.onScreen) != FALSE,
          where + ": \"" + oru::support::WideToUtf8(shown.text) + "\" lies inside its parent");
    return shown;
}

}  // namespace

void CheckTextsFit(HWND window, const std::string& where) {
    std::vector<ShownText> texts;
    for (HWND control : TextControls(window)) texts.push_back(Measure(control, where));
    // A window with nothing to measure fails here, so the pairwise checks cannot pass on an empty
    // list.
    Check(!texts.empty(), where + ": shows texts to measure");
    for (std::size_t i = 0; i < texts.size(); ++i) {
        for (std::size_t j = i + 1; j < texts.size(); ++j) {
            RECT common;
            // IntersectRect gives FALSE when the rectangles share no area, so edges that only
            // touch are not an overlap.
            Check(IntersectRect(&common, &texts[i].onScreen, &texts[j].onScreen) == FALSE,
                  where + ": \"" + oru::support::WideToUtf8(texts[i].text) + "\" and \"" +
                      oru::support::WideToUtf8(texts[j].text) + "\" do not overlap");
        }
    }
}

}  // namespace e2e
