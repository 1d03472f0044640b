#pragma once

#include <string>

#include "ui/controls.h"
#include "ui/win32/child_window.h"

namespace oru::ui::win32 {

// A push button, flat when its style says so; the form's default button
// shows the default frame.
class ButtonWindow final : public ChildWindow {
public:
    ButtonWindow(Button& button, Win32Ui& ui) : ChildWindow(button, ui), button_(button) {}
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnCommand(WORD code) override;

private:
    WindowClass Class() const override;
    void ShowState() override;
    bool OnDoubleClick();

    Button& button_;
    std::wstring captionAtPress_;
};

}  // namespace oru::ui::win32
