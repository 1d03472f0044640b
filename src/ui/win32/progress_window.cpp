#include "ui/win32/progress_window.h"

#include <commctrl.h>

namespace oru::ui::win32 {

WindowClass ProgressWindow::Class() const {
    return {PROGRESS_CLASSW, kChildStyle | PBS_MARQUEE, 0};
}

void ProgressWindow::ShowState() {
    SendMessageW(hwnd_, PBM_SETMARQUEE, control_.Visible() ? TRUE : FALSE, 30);
}

}  // namespace oru::ui::win32
