#pragma once

#include <windows.h>

#include <memory>
#include <string>

#include "ui/control.h"

namespace oru::ui::win32 {

class Win32Ui;
class ShellTreeWindow;

// The native window of one control. It mirrors the control's state on every
// change, and turns the user's clicks and typing into calls on the control.
class NativeControl final : public ControlPeer {
public:
    NativeControl(Control& control, Win32Ui& ui, HWND parent);
    ~NativeControl() override;

    void Refresh() override;
    void TakeFocus() override;
    HWND Handle() const { return hwnd_; }
    Control& Subject() { return control_; }

    static NativeControl* FromHandle(HWND hwnd);
    // Creates the peers of control and, after it, of all its children.
    static void CreateTree(Control& control, Win32Ui& ui, HWND parent);

private:
    friend LRESULT CALLBACK ContainerProc(HWND, UINT, WPARAM, LPARAM);
    friend LRESULT CALLBACK ChildProc(HWND, UINT, WPARAM, LPARAM, UINT_PTR, DWORD_PTR);

    LRESULT HandleContainer(UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT HandleChild(UINT message, WPARAM wParam, LPARAM lParam);
    bool SetCursorFor(Control& control);
    LRESULT ColorChild(HDC dc, HWND child);
    void Paint();
    COLORREF Background() const;
    std::wstring NativeText() const;
    void ShowBusyReason(const std::wstring& reason);

    Control& control_;
    Win32Ui& ui_;
    HWND hwnd_ = nullptr;
    HBITMAP picture_ = nullptr;
    SIZE pictureSize_{};
    std::unique_ptr<ShellTreeWindow> tree_;
    bool hot_ = false;
    bool pressed_ = false;  // a link pressed and not yet released
    std::wstring captionAtPress_;
    bool refreshing_ = false;
    std::wstring busyReason_;  // as the system was last told
};

}  // namespace oru::ui::win32
