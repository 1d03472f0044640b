#pragma once

#include "ui/win32/child_window.h"

namespace oru::ui::win32 {

// A marquee that moves only while shown: a hidden one would still tick.
class ProgressWindow final : public ChildWindow {
public:
    using ChildWindow::ChildWindow;

private:
    WindowClass Class() const override;
    void ShowState() override;
};

}  // namespace oru::ui::win32
