#pragma once

#include <string>
#include <vector>

#include "ui/control.h"
#include "ui/controls.h"

namespace oru::ui {

enum class Key { Enter, Space, Escape, Tab, ShiftTab, NextInGroup, PreviousInGroup };

inline constexpr int kModalOk = 1;
inline constexpr int kModalCancel = 2;

// What becomes of a form once it has closed: hidden, or its windows released.
enum class CloseAction { Hide, Free };

// A top-level window. Its bounds are the client area; its position is that
// of the whole window on the desktop.
class Form : public Control {
public:
    explicit Form(std::wstring name) : Control(ControlKind::Form, std::move(name)) {}

    int Left() const { return left_; }
    int Top() const { return top_; }
    void SetPosition(int left, int top);

    // Asks OnCloseQuery; closes when it allows, with modal result Cancel
    // unless one was given. Returns whether it closed.
    bool Close();
    bool Closed() const { return closed_; }
    std::function<void(bool& canClose)> OnCloseQuery;
    // Asked once the form closes what becomes of it.
    std::function<void(CloseAction& action)> OnClose;
    CloseAction ClosedWith() const { return closeAction_; }
    // Told once the form has closed, so a native window can go.
    Event OnClosed;
    // Told as the form is shown, just before it appears.
    Event OnShow;

    // While not empty, the form asks the system to hold off logging off
    // and shutting down, giving this as the reason.
    const std::wstring& BusyReason() const { return busyReason_; }
    void SetBusyReason(std::wstring reason);

    int ModalResult() const { return modalResult_; }
    // A non-zero result closes the form, as a modal form's buttons do.
    void SetModalResult(int result);

    Control* FocusedControl() const { return focused_; }
    void FocusControl(Control& control);
    // The controls a Tab visits, in keyboard order.
    std::vector<Control*> TabStops() const;
    // Enter, Esc and Tab as the dialog manager treats them; Enter and Space
    // click a focused link; the arrow keys move between radio buttons.
    // Returns whether the form used the key.
    bool PressKey(Key key);
    // When the focused control can no longer take the focus (its page was
    // hidden), it goes to area's first tab stop; with none there, to the
    // default button, or else to the form's first tab stop. So the focus
    // always shows on a visible control.
    void KeepFocusUsable(Control& area);

private:
    Button* FindButton(bool isDefault) const;

    int left_ = 0;
    int top_ = 0;
    bool closed_ = false;
    int modalResult_ = 0;
    CloseAction closeAction_ = CloseAction::Hide;
    Control* focused_ = nullptr;
    std::wstring busyReason_;
};

}  // namespace oru::ui
