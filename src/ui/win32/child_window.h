#pragma once

#include "ui/win32/native_window.h"

namespace oru::ui::win32 {

// A control drawn by one of the system's window classes (button, static,
// edit, tree view, progress bar), subclassed so that the control learns
// of the focus and shows its cursor. Each kind adds the messages it needs.
class ChildWindow : public NativeWindow {
public:
    using NativeWindow::NativeWindow;
    ~ChildWindow() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

protected:
    void Created() override;
    // The system's own handling of the message.
    LRESULT Default(UINT message, WPARAM wParam, LPARAM lParam);

private:
    void OnSetFocus();
    bool OnSetCursor(WORD hitTest);
};

// The styles every child window has.
inline constexpr DWORD kChildStyle = WS_CHILD | WS_CLIPSIBLINGS;

}  // namespace oru::ui::win32
