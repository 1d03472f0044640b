#pragma once

#include <string>

#include "ui/form.h"
#include "ui/win32/container_window.h"

namespace oru::ui::win32 {

// The top-level window of a form: its frame at the form's position, the
// close box, the hold on logging off while the form is busy, the focus
// given back on activation, the user's moves and resizes, the timers, a
// change of monitor DPI, and a change of theme.
class FormWindow final : public ContainerWindow {
public:
    FormWindow(Form& form, Win32Ui& ui) : ContainerWindow(form, ui), form_(form) {}
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    WindowClass Class() const override;
    void Place() override;
    void ShowState() override;

    void OnClose();
    bool OnQueryEndSession() const;
    bool OnActivate(WORD state);
    void OnMove();
    void OnSize(WPARAM kind, int width, int height);
    void OnDpiChanged(UINT dpi, const RECT& suggested);
    void OnThemeChanged(UINT message, WPARAM wParam, LPARAM lParam);

    Form& form_;
    std::wstring busyReason_;  // as the system was last told
};

}  // namespace oru::ui::win32
