#pragma once

#include <windows.h>

#include <commctrl.h>

#include "ui/controls.h"
#include "ui/win32/child_window.h"
#include "ui/win32/win32_ui.h"

namespace oru::ui::win32 {

// A check box or a radio button: its mark follows the control's state, and
// a click goes to the control, which decides what the mark becomes.
template <typename Choice, DWORD kButtonStyle>
class ChoiceWindow final : public ChildWindow {
public:
    ChoiceWindow(Choice& choice, Win32Ui& ui) : ChildWindow(choice, ui), choice_(choice) {}

    void OnCommand(WORD code) override {
        if (code != BN_CLICKED) return;
        ui_.Guarded([&] {
            choice_.Click();
            return true;
        });
    }

private:
    WindowClass Class() const override { return {WC_BUTTONW, kChildStyle | WS_TABSTOP | kButtonStyle, 0}; }

    void ShowState() override {
        SendMessageW(hwnd_, BM_SETCHECK, choice_.Checked() ? BST_CHECKED : BST_UNCHECKED, 0);
        SetStyleBits(hwnd_, BS_MULTILINE, choice_.WordWrap() ? BS_MULTILINE : 0);
    }

    Choice& choice_;
};

using CheckBoxWindow = ChoiceWindow<CheckBox, BS_CHECKBOX>;
using RadioButtonWindow = ChoiceWindow<RadioButton, BS_RADIOBUTTON>;

}  // namespace oru::ui::win32
