/*
 * Drives a form's keyboard handling and closing over its control tree. PressKey works from the
 * focused control while it can still focus. Enter and Escape reach the default or cancel button,
 * and Space clicks links. Tab walks the tab stops, gathered depth-first by tab order. The group
 * keys step through sibling radio buttons. Close runs the close query first, then OnClose and
 * OnClosed, once only.
 */
#include "ui/form.h"

#include <algorithm>

namespace oru::ui {
namespace {

// The stable sort keeps adding order among equal tab orders. A control is listed before its own
// children, and hidden controls are skipped together with their subtrees.
void CollectTabStops(const Control& parent, std::vector<Control*>& stops) {
    std::vector<Control*> children = parent.Children();
    std::stable_sort(children.begin(), children.end(),
                     [](const Control* a, const Control* b) { return a->TabOrder() < b->TabOrder(); });
    for (Control* child : children) {
        if (!child->Visible()) continue;
        if (child->IsTabStop()) stops.push_back(child);
        CollectTabStops(*child, stops);
    }
}

// Collects depth-first in child order, hidden and disabled buttons included. FindButton takes the
// first match, so this order decides between several marked buttons.
void CollectButtons(const Control& parent, std::vector<Button*>& buttons) {
    for (Control* child : parent.Children()) {
        if (child->Kind() == ControlKind::Button) buttons.push_back(static_cast<Button*>(child));
        CollectButtons(*child, buttons);
    }
}

}  // namespace

void Form::SetBusyReason(std::wstring reason) {
    busyReason_ = std::move(reason);
    Changed();
}

void Form::SetPosition(int left, int top) {
    left_ = left;
    top_ = top;
    Changed();
}

bool Form::Close() {
    // A closed form returns true without firing its events again.
    if (closed_) return true;
    bool canClose = true;
    if (OnCloseQuery) OnCloseQuery(canClose);
    if (!canClose) {
        // On a veto the result is cleared, so a pressed button's result does not linger while the
        // form stays open.
        modalResult_ = 0;
        return false;
    }
    // Closing with no result, as by the close box, gives kModalCancel.
    if (modalResult_ == 0) modalResult_ = kModalCancel;
    closed_ = true;
    if (OnClose) OnClose(closeAction_);
    if (OnClosed) OnClosed();
    return true;
}

void Form::SetModalResult(int result) {
    modalResult_ = result;
    // A zero result is only stored. A non-zero one closes the form, and a vetoed close resets the
    // result to 0.
    if (result != 0) Close();
}

void Form::FocusControl(Control& control) {
    if (!control.CanFocus()) return;
    focused_ = &control;
    if (control.Peer() != nullptr) control.Peer()->TakeFocus();
}

std::vector<Control*> Form::TabStops() const {
    std::vector<Control*> stops;
    CollectTabStops(*this, stops);
    return stops;
}

Button* Form::FindButton(bool isDefault) const {
    std::vector<Button*> buttons;
    CollectButtons(*this, buttons);
    for (Button* button : buttons) {
        if (isDefault ? button->IsDefault() : button->IsCancel()) return button;
    }
    return nullptr;
}

bool Form::PressKey(Key key) {
    // A control that was hidden or disabled since it took the focus no longer has it.
    Control* const focus = focused_ != nullptr && focused_->CanFocus() ? focused_ : nullptr;
    const bool inMemo = focus != nullptr && focus->Kind() == ControlKind::Memo;
    auto* const link =
        focus != nullptr && focus->Kind() == ControlKind::LinkLabel ? static_cast<LinkLabel*>(focus) : nullptr;
    switch (key) {
        case Key::Enter:
            // False leaves Enter to the memo. Otherwise Enter counts as handled even when no
            // default button exists.
            if (inMemo) return false;
            if (link != nullptr) {
                link->Click();
            } else if (focus != nullptr && focus->Kind() == ControlKind::Button) {
                static_cast<Button*>(focus)->Click();
            } else if (Button* button = FindButton(true)) {
                button->Click();
            }
            return true;
        case Key::Space:
            // Buttons and boxes take Space themselves.
            if (link == nullptr) return false;
            link->Click();
            return true;
        case Key::Escape:
            if (inMemo) return false;
            if (Button* button = FindButton(false)) button->Click();
            return true;
        case Key::Tab:
        case Key::ShiftTab: {
            const std::vector<Control*> stops = TabStops();
            if (stops.empty()) return true;
            auto at = std::find(stops.begin(), stops.end(), focus);
            std::ptrdiff_t index = at == stops.end() ? -1 : at - stops.begin();
            const auto count = static_cast<std::ptrdiff_t>(stops.size());
            // Example with 3 stops: Tab from index 2 gives 0. Shift+Tab from 0 gives 2. With no
            // focused stop (index -1), Tab gives 0 and Shift+Tab gives 2.
            index = key == Key::Tab ? (index + 1) % count : (index <= 0 ? count - 1 : index - 1);
            FocusControl(*stops[static_cast<std::size_t>(index)]);
            return true;
        }
        case Key::NextInGroup:
        case Key::PreviousInGroup: {
            if (focus == nullptr || focus->Kind() != ControlKind::RadioButton || focus->Parent() == nullptr) {
                return false;
            }
            // The focused radio button can focus, so it is usable and is always found in this
            // group.
            std::vector<RadioButton*> group;
            for (Control* sibling : focus->Parent()->Children()) {
                if (sibling->Kind() == ControlKind::RadioButton && sibling->Usable()) {
                    group.push_back(static_cast<RadioButton*>(sibling));
                }
            }
            std::stable_sort(group.begin(), group.end(),
                             [](const Control* a, const Control* b) { return a->TabOrder() < b->TabOrder(); });
            const auto count = static_cast<std::ptrdiff_t>(group.size());
            const std::ptrdiff_t index = std::find(group.begin(), group.end(), focus) - group.begin();
            // Example with 3 buttons and focus at 2: Next gives (2+1)%3 = 0, Previous gives
            // (2+2)%3 = 1.
            RadioButton* next =
                group[static_cast<std::size_t>((index + (key == Key::NextInGroup ? 1 : count - 1)) % count)];
            // The click checks the button, clearing its siblings, before focus moves to it.
            next->Click();
            FocusControl(*next);
            return true;
        }
    }
    return false;
}

// Leaves a focusable focus alone. Otherwise it focuses the first stop in area, then the default
// button if that can focus, then the form's first stop. If there is none, nothing is focused.
void Form::KeepFocusUsable(Control& area) {
    if (focused_ != nullptr && focused_->CanFocus()) return;
    focused_ = nullptr;
    std::vector<Control*> stops;
    CollectTabStops(area, stops);
    Button* const byDefault = FindButton(true);
    if (stops.empty() && byDefault != nullptr && byDefault->CanFocus()) stops.push_back(byDefault);
    if (stops.empty()) stops = TabStops();
    if (!stops.empty()) FocusControl(*stops.front());
}

}  // namespace oru::ui
