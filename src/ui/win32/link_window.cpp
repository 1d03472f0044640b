/*
 * Shows a link label as a static control that the peer drives by mouse messages. Moving over it
 * marks it hot and asks for a leave message. The container reads TextColor() while hot_ is set and
 * paints it in the hot-light colour. A press takes the mouse capture, and a release inside the
 * client area clicks the link. ShowFocusFrame runs before everything else and draws the focus
 * rectangle around the measured text.
 */
#include "ui/win32/link_window.h"

#include <commctrl.h>

#include <algorithm>

#include "ui/win32/focus_frame.h"
#include "ui/win32/win32_ui.h"

namespace oru::ui::win32 {

WindowClass LinkWindow::Class() const {
    // SS_NOTIFY makes the static answer mouse messages instead of letting them pass through to its
    // parent. SS_CENTERIMAGE centres the single line of text vertically, as TextFrame assumes.
    return {WC_STATICW, kChildStyle | WS_TABSTOP | SS_NOTIFY | SS_NOPREFIX | SS_CENTERIMAGE, 0};
}

std::optional<COLORREF> LinkWindow::TextColor() const {
    // The container asks for this when it colours the child, so it matters only after the repaint
    // that OnMouseMove and OnMouseLeave request.
    if (hot_) return GetSysColor(COLOR_HOTLIGHT);
    return ChildWindow::TextColor();
}

LRESULT LinkWindow::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // When ShowFocusFrame has painted the control, the message is done. Otherwise it goes on to
    // the cases below.
    if (ShowFocusFrame(hwnd_, message, [this](HDC dc, const RECT& client) { return TextFrame(dc, client); })) return 0;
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
            // Losing the capture, for example to another window, cancels the press, so a later
            // button-up does not click.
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
    // Only the first move after entering does anything, which arms the leave request once per
    // visit.
    if (hot_) return;
    hot_ = true;
    // The members are cbSize, the flags, the window and the hover time. TME_LEAVE asks for one
    // WM_MOUSELEAVE.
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
    // The capture lets the button-up arrive here even when it is released outside the link.
    SetCapture(hwnd_);
}

// Clicks only when the press started on the link and the release point, in client coordinates,
// lies inside it. For example, a release at x = -5 (left of the link) clicks nothing.
void LinkWindow::OnLButtonUp(POINT at) {
    const bool pressedHere = pressed_;
    // The capture is released before the click runs, so the click's own work does not happen while
    // this window holds the mouse.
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

// Around the text, which the static shows on one line, centred from top to
// bottom.
RECT LinkWindow::TextFrame(HDC dc, const RECT& client) const {
    // Measures with the font the static actually shows its text in. The font is restored on the
    // next call but one.
    const HGDIOBJ font = SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageW(hwnd_, WM_GETFONT, 0, 0)));
    RECT text{};
    DrawTextW(dc, link_.Caption().c_str(), -1, &text, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
    SelectObject(dc, font);
    // Example: client height 20 and text height 16 give top 2, so the frame runs from 1 to 19. A
    // text 50 wide gives a right edge of 52, which is capped at the client width.
    const LONG top = (client.bottom - text.bottom) / 2;
    return {0, std::max(0L, top - 1), std::min(client.right, text.right + 2),
            std::min(client.bottom, top + text.bottom + 1)};
}

}  // namespace oru::ui::win32
