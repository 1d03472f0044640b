#pragma once

#include <windows.h>

#include <optional>
#include <string>

#include "ui/control.h"
#include "ui/win32/ui_thread_check.h"
#include "ui/win32/window_accessibility.h"

namespace oru::ui::win32 {

class Win32Ui;

// The window class and styles a native window is made with.
struct WindowClass {
    const wchar_t* name;
    DWORD style;
    DWORD exStyle;
};

// The native window of one control. It mirrors the control's state on every
// change, and turns the user's clicks and typing into calls on the control.
// Each kind of control has its own subclass; Create makes the window.
class NativeWindow : public ControlPeer {
public:
    NativeWindow(Control& control, Win32Ui& ui) : control_(control), ui_(ui) {}
    ~NativeWindow() override;
    NativeWindow(const NativeWindow&) = delete;
    NativeWindow& operator=(const NativeWindow&) = delete;

    void Create(HWND parent);
    void Refresh() override;
    void TakeFocus() override;
    HWND Handle() const { return hwnd_; }

    static NativeWindow* FromHandle(HWND hwnd);
    // What the window procedure, or the subclass procedure, does with a message.
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) = 0;
    // A notification the window sent its parent through WM_COMMAND.
    virtual void OnCommand(WORD /*code*/) {}
    // One sent through WM_NOTIFY; nothing leaves it to the system.
    virtual std::optional<LRESULT> OnNotify(NMHDR& /*header*/) { return std::nullopt; }
    virtual COLORREF Background() const;
    // The colour of its text, when not the system's.
    virtual std::optional<COLORREF> TextColor() const;

protected:
    virtual WindowClass Class() const = 0;
    // Told once the window exists.
    virtual void Created() {}
    // Whether the window's class is our own, whose procedure finds this
    // object from the window's creation on; the system's classes are
    // subclassed once the window exists instead.
    virtual bool OwnsProcedure() const { return false; }
    // Shows the control's bounds and visibility.
    virtual void Place();
    virtual std::wstring NativeText() const { return control_.Caption(); }
    // Shows what only this kind of control has.
    virtual void ShowState() {}
    // Shows the screen cursor, or else the control's own; false when that
    // is the default, which the window shows itself.
    bool ShowControlCursor();
    // The control's accessible object, for WM_GETOBJECT.
    std::optional<LRESULT> OnGetObject(WPARAM wParam, LPARAM lParam) const;

    Control& control_;
    Win32Ui& ui_;
    HWND hwnd_ = nullptr;
    // Set while the window is being made to show the control, so that what
    // the window reports meanwhile does not go back to the control.
    bool refreshing_ = false;

private:
    // Sets hwnd_ as the window is created, before the first message.
    friend LRESULT CALLBACK ContainerProc(HWND, UINT, WPARAM, LPARAM);

    UiThreadCheck thread_;
    WindowAccessibility accessibility_{control_};
};

// Sets the bits of mask in the window's style to bits, when they differ.
void SetStyleBits(HWND hwnd, LONG_PTR mask, LONG_PTR bits);
// The window's text as it shows it.
std::wstring WindowText(HWND hwnd);

}  // namespace oru::ui::win32
