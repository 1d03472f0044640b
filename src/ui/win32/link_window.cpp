#include "ui/win32/link_window.h"

#include <commctrl.h>

#include "ui/win32/win32_ui.h"

namespace oru::ui::win32 {

WindowClass LinkWindow::Class() const {
    return {WC_STATICW, kChildStyle | SS_NOTIFY | SS_NOPREFIX | SS_CENTERIMAGE, 0};
}

std::optional<COLORREF> LinkWindow::TextColor() const {
    if (hot_) return GetSysColor(COLOR_HOTLIGHT);
    return ChildWindow::TextColor();
}

LRESULT LinkWindow::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_MOUSEMOVE:
            OnMouseMove();
            break;
        case WM_MOUSELEAVE:
            OnMouseLeave();
            break;
        case WM_LBUTTONDOWN:
            OnLButtonDown();
            return 0;
        case WM_CAPTURECHANGED:
            pressed_ = false;
            break;
        case WM_LBUTTONUP:
            OnLButtonUp({static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))});
            return 0;
        default:
            break;
    }
    return ChildWindow::WindowProc(message, wParam, lParam);
}

void LinkWindow::OnMouseMove() {
    if (hot_) return;
    hot_ = true;
    TRACKMOUSEEVENT track{sizeof track, TME_LEAVE, hwnd_, 0};
    TrackMouseEvent(&track);
    InvalidateRect(hwnd_, nullptr, TRUE);
}

void LinkWindow::OnMouseLeave() {
    hot_ = false;
    InvalidateRect(hwnd_, nullptr, TRUE);
}

void LinkWindow::OnLButtonDown() {
    pressed_ = true;
    SetCapture(hwnd_);
}

void LinkWindow::OnLButtonUp(POINT at) {
    const bool pressedHere = pressed_;
    if (pressedHere) ReleaseCapture();
    RECT client;
    GetClientRect(hwnd_, &client);
    if (pressedHere && PtInRect(&client, at)) {
        ui_.Guarded([&] {
            link_.Click();
            return true;
        });
    }
}

}  // namespace oru::ui::win32
