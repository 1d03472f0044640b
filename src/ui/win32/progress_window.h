#pragma once

#include "ui/win32/child_window.h"

namespace oru::ui::win32 {

// A marquee that moves only while shown: a hidden one would still tick. It
// shows a focus rectangle over itself while it holds the focus.
class ProgressWindow final : public ChildWindow {
public:
    using ChildWindow::ChildWindow;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    WindowClass Class() const override;
    void ShowState() override;
};

}  // namespace oru::ui::win32
