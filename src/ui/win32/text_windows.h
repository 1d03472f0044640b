#pragma once

#include "ui/controls.h"
#include "ui/win32/child_window.h"

namespace oru::ui::win32 {

// A static text, on one line or wrapped as the label asks.
class LabelWindow final : public ChildWindow {
public:
    using ChildWindow::ChildWindow;

private:
    WindowClass Class() const override;
    void ShowState() override;
};

// A single-line edit; what the user types goes to the control.
class EditWindow final : public ChildWindow {
public:
    EditWindow(Edit& edit, Win32Ui& ui) : ChildWindow(edit, ui), edit_(edit) {}
    void OnCommand(WORD code) override;

private:
    WindowClass Class() const override;
    void ShowState() override;

    Edit& edit_;
};

// Read-only lines of text; it leaves Enter, Esc and Tab to the form.
class MemoWindow final : public ChildWindow {
public:
    MemoWindow(Memo& memo, Win32Ui& ui) : ChildWindow(memo, ui), memo_(memo) {}
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    WindowClass Class() const override;
    std::wstring NativeText() const override;

    Memo& memo_;
};

}  // namespace oru::ui::win32
