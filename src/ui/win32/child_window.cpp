/*
 * Subclasses a system-class control window so its messages reach the NativeWindow behind it. The
 * focus is reported to the owning form, the cursor and the accessible object may be overridden,
 * and every other message goes to the class's own procedure. Created must run once the handle
 * exists, and the destructor removes the hook only while the window still exists.
 */
#include "ui/win32/child_window.h"

#include <commctrl.h>

#include "ui/form.h"

namespace oru::ui::win32 {
namespace {

constexpr UINT_PTR kSubclassId = 1;

// The data argument is the NativeWindow pointer that Created registered.
LRESULT CALLBACK ChildProc(HWND, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR data) {
    return reinterpret_cast<NativeWindow*>(data)->WindowProc(message, wParam, lParam);
}

}  // namespace

ChildWindow::~ChildWindow() {
    if (hwnd_ != nullptr && IsWindow(hwnd_)) RemoveWindowSubclass(hwnd_, ChildProc, kSubclassId);
}

void ChildWindow::Created() {
    // The pointer is stored both in the window's user data and as the subclass data that ChildProc
    // reads.
    SetWindowLongPtrW(hwnd_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(static_cast<NativeWindow*>(this)));
    SetWindowSubclass(hwnd_, ChildProc, kSubclassId, reinterpret_cast<DWORD_PTR>(static_cast<NativeWindow*>(this)));
}

LRESULT ChildWindow::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_SETFOCUS:
            OnSetFocus();
            break;
        case WM_SETCURSOR:
            // Returning TRUE tells the system the cursor is set; this applies only over the client
            // area.
            if (OnSetCursor(LOWORD(lParam))) return TRUE;
            break;
        case WM_GETOBJECT:
            if (const auto object = OnGetObject(wParam, lParam)) return *object;
            break;
        default:
            break;
    }
    // Handled messages fall through here too, so the system still does its own part afterwards.
    return Default(message, wParam, lParam);
}

LRESULT ChildWindow::Default(UINT message, WPARAM wParam, LPARAM lParam) {
    return DefSubclassProc(hwnd_, message, wParam, lParam);
}

void ChildWindow::OnSetFocus() {
    // Only a control that can take the focus becomes the form's focused control, so a page given
    // the native focus leaves the form's choice unchanged.
    if (Form* form = control_.OwnerForm(); form != nullptr && control_.CanFocus()) form->FocusControl(control_);
}

bool ChildWindow::OnSetCursor(WORD hitTest) {
    return hitTest == HTCLIENT && ShowControlCursor();
}

}  // namespace oru::ui::win32
