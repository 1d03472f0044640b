/*
 * Creates a control's native window and keeps it in step with the control, for every kind of
 * native window. Create asks the subclass for its class and styles, makes the window at zero size,
 * and then tells the subclass through Created. Refresh then places the window, sets its text,
 * enabled state and font, and shows the subclass's own state before it repaints. The helpers for
 * style bits, window text and a control's handle are free functions that the subclasses share.
 */
#include "ui/win32/native_window.h"

#include "ui/form.h"
#include "ui/win32/handle_of.h"
#include "ui/win32/theme_colors.h"
#include "ui/win32/win32_ui.h"

namespace oru::ui::win32 {
namespace {

// Default gives null, so ShowControlCursor reports false and the window keeps whatever cursor it
// shows itself.
LPCWSTR CursorResource(Cursor cursor) {
    switch (cursor) {
        case Cursor::HourGlass:
            return IDC_WAIT;
        case Cursor::HandPoint:
            return IDC_HAND;
        case Cursor::Default:
            return nullptr;
    }
    return nullptr;
}

}  // namespace

// The style is read once and written only when the masked bits differ; for example, asking for
// WS_DISABLED on a window that already has it writes nothing.
void SetStyleBits(HWND hwnd, LONG_PTR mask, LONG_PTR bits) {
    const LONG_PTR style = GetWindowLongPtrW(hwnd, GWL_STYLE);
    if ((style & mask) != bits) SetWindowLongPtrW(hwnd, GWL_STYLE, (style & ~mask) | bits);
}

std::wstring WindowText(HWND hwnd) {
    const int length = GetWindowTextLengthW(hwnd);
    // The buffer has one extra slot because GetWindowTextW writes a terminating null; the resize
    // then drops it. Text "OK" has length 2, so the buffer holds 3 and the result is 2 long.
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    GetWindowTextW(hwnd, text.data(), length + 1);
    text.resize(static_cast<std::size_t>(length));
    return text;
}

HWND HandleOf(const Control& control) {
    // The peer is taken to be a NativeWindow; a control that has no peer yet gives a null handle.
    const auto* peer = static_cast<const NativeWindow*>(control.Peer());
    return peer != nullptr ? peer->Handle() : nullptr;
}

NativeWindow::~NativeWindow() {
    // User data is cleared first, so that messages sent while the window is destroyed find no
    // object through FromHandle. IsWindow skips a window the system has already destroyed.
    if (hwnd_ != nullptr && IsWindow(hwnd_)) {
        SetWindowLongPtrW(hwnd_, GWLP_USERDATA, 0);
        DestroyWindow(hwnd_);
    }
}

void NativeWindow::Create(HWND parent) {
    const WindowClass windowClass = Class();
    // A child window's menu handle is its id; a top-level window's is a menu.
    const HMENU id =
        (windowClass.style & WS_CHILD) != 0 ? reinterpret_cast<HMENU>(static_cast<INT_PTR>(control_.Id())) : nullptr;
    // Only windows of our own class get this as the creation parameter, so their procedure can
    // find the object from the first message. The size stays zero until Refresh calls Place.
    hwnd_ = CreateWindowExW(windowClass.exStyle, windowClass.name, NativeText().c_str(), windowClass.style, 0, 0, 0, 0,
                            parent, id, ui_.Instance(), OwnsProcedure() ? this : nullptr);
    // On failure hwnd_ stays null, Created is not called, and Refresh and TakeFocus do nothing.
    if (hwnd_ == nullptr) return;
    Created();
}

NativeWindow* NativeWindow::FromHandle(HWND hwnd) {
    return reinterpret_cast<NativeWindow*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
}

void NativeWindow::Refresh() {
    thread_.Verify();
    // While refreshing_ is set, a Refresh reached through messages that the calls below send
    // returns at once instead of recursing.
    if (hwnd_ == nullptr || refreshing_) return;
    refreshing_ = true;
    Place();
    const std::wstring text = NativeText();
    // Comparing first means an unchanged caption sets nothing, so it raises no text-change
    // messages.
    if (WindowText(hwnd_) != text) SetWindowTextW(hwnd_, text.c_str());
    EnableWindow(hwnd_, control_.Enabled());
    // FALSE asks for no redraw here; the InvalidateRect below repaints once at the end.
    SendMessageW(hwnd_, WM_SETFONT, reinterpret_cast<WPARAM>(ui_.FontFor(control_.ControlFont())), FALSE);
    ShowState();
    accessibility_.Refresh(hwnd_);
    InvalidateRect(hwnd_, nullptr, TRUE);
    refreshing_ = false;
}

void NativeWindow::Place() {
    const Rect& bounds = control_.Bounds();
    // Each bound goes through ui_.Scale before it reaches the window.
    MoveWindow(hwnd_, ui_.Scale(bounds.left), ui_.Scale(bounds.top), ui_.Scale(bounds.width), ui_.Scale(bounds.height),
               TRUE);
    // SW_SHOWNA shows the window without activating it.
    ShowWindow(hwnd_, control_.Visible() ? SW_SHOWNA : SW_HIDE);
}

void NativeWindow::TakeFocus() {
    thread_.Verify();
    // Focus is only moved onto a usable control, and only when the window does not already hold
    // it.
    if (hwnd_ != nullptr && control_.Usable() && GetFocus() != hwnd_) SetFocus(hwnd_);
}

COLORREF NativeWindow::Background() const {
    return ColorRefOf(BackgroundOf(control_, ui_.HighContrast()));
}

std::optional<COLORREF> NativeWindow::TextColor() const {
    const auto color = TextColorOf(control_, ui_.HighContrast());
    if (!color) return std::nullopt;
    return ColorRefOf(*color);
}

std::optional<LRESULT> NativeWindow::OnGetObject(WPARAM wParam, LPARAM lParam) const {
    return accessibility_.OnGetObject(hwnd_, wParam, lParam);
}

bool NativeWindow::ShowControlCursor() {
    const Cursor screen = ui_.ScreenState().ScreenCursor();
    // A screen cursor other than Default, such as HourGlass, overrides the control's own cursor.
    const Cursor cursor = screen != Cursor::Default ? screen : control_.ControlCursor();
    const LPCWSTR resource = CursorResource(cursor);
    if (resource == nullptr) return false;
    SetCursor(LoadCursorW(nullptr, resource));
    return true;
}

}  // namespace oru::ui::win32
