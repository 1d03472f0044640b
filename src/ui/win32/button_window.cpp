#include "ui/win32/button_window.h"

#include <commctrl.h>

#include "ui/win32/win32_ui.h"

namespace oru::ui::win32 {
namespace {

std::wstring WithoutAccelerator(std::wstring caption) {
    std::erase(caption, L'&');
    return caption;
}

}  // namespace

WindowClass ButtonWindow::Class() const {
    const DWORD flat = button_.ButtonStyle() == Button::Style::Flat ? BS_FLAT : 0;
    return {WC_BUTTONW, kChildStyle | WS_TABSTOP | BS_PUSHBUTTON | flat, 0};
}

void ButtonWindow::ShowState() {
    SetStyleBits(hwnd_, BS_DEFPUSHBUTTON, button_.IsDefault() ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON);
}

void ButtonWindow::OnCommand(WORD code) {
    if (code != BN_CLICKED) return;
    ui_.Guarded([&] {
        button_.Click();
        return true;
    });
}

LRESULT ButtonWindow::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_LBUTTONDOWN:
            captionAtPress_ = button_.Caption();
            break;
        case WM_LBUTTONDBLCLK:
            if (!OnDoubleClick()) return 0;
            break;
        default:
            break;
    }
    return ChildWindow::WindowProc(message, wParam, lParam);
}

// The second click of a double click belongs to the button the first one
// pressed, not to one that took its place meanwhile ("Instalar!" where
// "Avançar >" was): false swallows it.
bool ButtonWindow::OnDoubleClick() {
    if (WithoutAccelerator(button_.Caption()) != WithoutAccelerator(captionAtPress_)) return false;
    captionAtPress_ = button_.Caption();
    return true;
}

}  // namespace oru::ui::win32
