#include "ui/win32/text_measure.h"

#include <windows.h>

#include <algorithm>

#include "ui/win32/win32_ui.h"

namespace oru::ui::win32 {
namespace {

// A check box's or radio button's mark, the space after it and the focus
// frame around the text, at 96 dpi; a little more than any theme takes.
constexpr int kMarkWidth = 20;

}  // namespace

TextSize Win32TextMeasure::Measure(const Control& control, std::optional<int> wrapWidth) const {
    const bool marked = control.Kind() == ControlKind::CheckBox || control.Kind() == ControlKind::RadioButton;
    const int mark = marked ? ui_.Scale(kMarkWidth) : 0;
    HDC dc = GetDC(nullptr);
    const HGDIOBJ old = SelectObject(dc, ui_.FontFor(control.ControlFont()));
    RECT text{0, 0, wrapWidth ? std::max(1, ui_.Scale(*wrapWidth) - mark) : 0, 0};
    // Labels show '&' as it is; buttons take it as an accelerator.
    UINT format = DT_CALCRECT | DT_EXPANDTABS | (wrapWidth ? DT_WORDBREAK : DT_SINGLELINE);
    if (!marked) format |= DT_NOPREFIX;
    DrawTextW(dc, control.Caption().c_str(), -1, &text, format);
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    return {ui_.Unscale(text.right + mark), ui_.Unscale(text.bottom)};
}

}  // namespace oru::ui::win32
