#pragma once

#include <windows.h>

#include <functional>

namespace oru::ui::win32 {

// Where the focus rectangle goes in a window's client area, on the DC it is
// painted with.
using FocusFrameAt = std::function<RECT(HDC dc, const RECT& client)>;

// For a system control that draws no focus of its own (a static text, a
// progress bar), called from its subclass procedure: repaints it as the
// focus comes and goes, and while it has the focus paints it as the system
// does with the dotted focus rectangle over it. True when it handled the
// message; otherwise the system's handling goes on.
bool ShowFocusFrame(HWND hwnd, UINT message, const FocusFrameAt& frameAt);

}  // namespace oru::ui::win32
