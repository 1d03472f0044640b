#pragma once

#include "ui/controls.h"
#include "ui/win32/child_window.h"

namespace oru::ui::win32 {

// A link label: a static text that turns to the hot-light colour under the
// mouse and, like a button, clicks when pressed and released on it. It is a
// tab stop, with a focus rectangle around its text while it has the focus.
class LinkWindow final : public ChildWindow {
public:
    LinkWindow(LinkLabel& link, Win32Ui& ui) : ChildWindow(link, ui), link_(link) {}
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    std::optional<COLORREF> TextColor() const override;

private:
    WindowClass Class() const override;
    void OnMouseMove();
    void OnMouseLeave();
    void OnLButtonDown();
    void OnLButtonUp(POINT at);
    RECT TextFrame(HDC dc, const RECT& client) const;

    LinkLabel& link_;
    bool hot_ = false;
    bool pressed_ = false;  // pressed and not yet released
};

}  // namespace oru::ui::win32
