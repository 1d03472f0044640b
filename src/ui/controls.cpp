/*
 * Gives the leaf controls their click behaviour. Every click first checks Usable. Check boxes and
 * radio buttons fire OnClick only when their state actually changes.
 */
#include "ui/controls.h"

#include "ui/form.h"

namespace oru::ui {

void Button::Click() {
    if (!Usable()) return;
    if (OnClick) OnClick();
    // The form receives the result after OnClick has run; SetModalResult then closes it, unless
    // its close query refuses.
    if (modalResult_ != 0) {
        if (Form* form = OwnerForm()) form->SetModalResult(modalResult_);
    }
}

LinkLabel::LinkLabel(std::wstring name) : Control(ControlKind::LinkLabel, std::move(name)) {
    SetCursor(Cursor::HandPoint);
}

void LinkLabel::Click() {
    if (Usable() && OnClick) OnClick();
}

void CheckBox::SetChecked(bool checked) {
    if (checked == checked_) return;
    checked_ = checked;
    Changed();
    if (OnClick) OnClick();
}

void CheckBox::Click() {
    if (Usable()) SetChecked(!checked_);
}

void RadioButton::SetChecked(bool checked) {
    if (checked == checked_) return;
    checked_ = checked;
    Changed();
    if (!checked) return;
    // Each sibling's SetChecked(false) returns before firing OnClick, so only the newly checked
    // button fires.
    if (Parent() != nullptr) {
        for (Control* sibling : Parent()->Children()) {
            if (sibling != this && sibling->Kind() == ControlKind::RadioButton) {
                static_cast<RadioButton*>(sibling)->SetChecked(false);
            }
        }
    }
    if (OnClick) OnClick();
}

void Memo::SetLines(std::vector<std::wstring> lines) {
    lines_ = std::move(lines);
    Changed();
}

}  // namespace oru::ui
