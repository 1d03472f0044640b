/*
 * Shows a marquee progress bar that animates only while its control is visible, with a 30 ms step,
 * and draws a focus frame over its whole client area while it holds the focus.
 */
#include "ui/win32/progress_window.h"

#include <commctrl.h>

#include "ui/win32/focus_frame.h"

namespace oru::ui::win32 {

WindowClass ProgressWindow::Class() const {
    return {PROGRESS_CLASSW, kChildStyle | PBS_MARQUEE, 0};
}

void ProgressWindow::ShowState() {
    SendMessageW(hwnd_, PBM_SETMARQUEE, control_.Visible() ? TRUE : FALSE, 30);
}

LRESULT ProgressWindow::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (ShowFocusFrame(hwnd_, message, [](HDC, const RECT& client) { return client; })) return 0;
    return ChildWindow::WindowProc(message, wParam, lParam);
}

}  // namespace oru::ui::win32
