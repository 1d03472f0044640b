#include "ui/win32/form_window.h"

#include "ui/win32/dpi.h"
#include "ui/win32/handle_of.h"
#include "ui/win32/win32_ui.h"

namespace oru::ui::win32 {
namespace {

constexpr DWORD kFormStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_THICKFRAME;

}  // namespace

WindowClass FormWindow::Class() const {
    const WindowClass container = ContainerWindow::Class();
    return {container.name, kFormStyle | WS_CLIPCHILDREN, WS_EX_CONTROLPARENT};
}

LRESULT FormWindow::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_CLOSE:
            OnClose();
            return 0;
        case WM_QUERYENDSESSION:
            if (!OnQueryEndSession()) return FALSE;
            break;
        case WM_ACTIVATE:
            if (OnActivate(LOWORD(wParam))) return 0;
            break;
        case WM_MOVE:
            OnMove();
            break;
        case WM_SIZE:
            OnSize(wParam, LOWORD(lParam), HIWORD(lParam));
            break;
        case WM_TIMER:
            ui_.OnTimerMessage(wParam);
            return 0;
        case WM_DPICHANGED:
            OnDpiChanged(HIWORD(wParam), *reinterpret_cast<const RECT*>(lParam));
            return 0;
        case WM_SETTINGCHANGE:
        case WM_SYSCOLORCHANGE:
            OnThemeChanged(message, wParam, lParam);
            break;
        default:
            break;
    }
    return ContainerWindow::WindowProc(message, wParam, lParam);
}

void FormWindow::Place() {
    const Rect& bounds = form_.Bounds();
    RECT outer{0, 0, ui_.Scale(bounds.width), ui_.Scale(bounds.height)};
    AdjustWindowRectForDpi(outer, kFormStyle, WS_EX_CONTROLPARENT, ui_.Dpi());
    SetWindowPos(hwnd_, nullptr, form_.Left(), form_.Top(), outer.right - outer.left, outer.bottom - outer.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

void FormWindow::ShowState() {
    const std::wstring& reason = form_.BusyReason();
    if (reason == busyReason_) return;
    busyReason_ = reason;
    if (reason.empty()) {
        ShutdownBlockReasonDestroy(hwnd_);
    } else {
        ShutdownBlockReasonCreate(hwnd_, reason.c_str());
    }
}

void FormWindow::OnClose() {
    ui_.Guarded([&] { return form_.Close(); });
}

// Logging off now would end the setup half-way; the system shows the reason
// given while the form is busy and lets the user wait.
bool FormWindow::OnQueryEndSession() const {
    return form_.BusyReason().empty();
}

// Back from another window or a message box: the focus returns to the
// control that had it, not to the frame.
bool FormWindow::OnActivate(WORD state) {
    if (state == WA_INACTIVE) return false;
    const Control* focused = form_.FocusedControl();
    if (focused == nullptr || !focused->Usable() || focused->Peer() == nullptr) return false;
    SetFocus(HandleOf(*focused));
    return true;
}

void FormWindow::OnMove() {
    if (refreshing_) return;
    RECT window;
    GetWindowRect(hwnd_, &window);
    refreshing_ = true;
    form_.SetPosition(window.left, window.top);
    refreshing_ = false;
}

// The user resized the window: the aligned controls follow.
void FormWindow::OnSize(WPARAM kind, int width, int height) {
    if (kind == SIZE_MINIMIZED || refreshing_) return;
    refreshing_ = true;
    form_.SetBounds(
        {0, 0, MulDiv(width, 96, static_cast<int>(ui_.Dpi())), MulDiv(height, 96, static_cast<int>(ui_.Dpi()))});
    refreshing_ = false;
}

// High contrast turned on or off, or the theme's colours changed while the
// window is open: every control is painted again in what applies now. The
// system's controls hear of new colours only from their top-level window.
void FormWindow::OnThemeChanged(UINT message, WPARAM wParam, LPARAM lParam) {
    ui_.ReadTheme();
    if (message == WM_SYSCOLORCHANGE) {
        for (HWND child = GetWindow(hwnd_, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
            SendMessageW(child, message, wParam, lParam);
        }
    }
    RedrawWindow(hwnd_, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
}

// The controls take their sizes at the new scale; the window takes the
// rectangle the system suggests, even when this arrives while the window
// is being moved by its own refresh.
void FormWindow::OnDpiChanged(UINT dpi, const RECT& suggested) {
    ui_.SetDpi(dpi);
    const bool wasRefreshing = refreshing_;
    refreshing_ = true;
    SetWindowPos(hwnd_, nullptr, suggested.left, suggested.top, suggested.right - suggested.left,
                 suggested.bottom - suggested.top, SWP_NOZORDER | SWP_NOACTIVATE);
    form_.SetPosition(suggested.left, suggested.top);
    refreshing_ = wasRefreshing;
}

}  // namespace oru::ui::win32
