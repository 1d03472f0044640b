#include "ui/control.h"

#include <algorithm>

#include "ui/form.h"

namespace oru::ui {

Control::Control(ControlKind kind, std::wstring name) : kind_(kind), name_(std::move(name)) {}

Control::~Control() {
    for (Control* child : children_) child->parent_ = nullptr;
    if (parent_ != nullptr) std::erase(parent_->children_, this);
}

void Control::SetParent(Control& parent) {
    if (parent_ != nullptr) std::erase(parent_->children_, this);
    parent_ = &parent;
    parent.children_.push_back(this);
}

Form* Control::OwnerForm() {
    Control* control = this;
    while (control->parent_ != nullptr) control = control->parent_;
    return control->kind_ == ControlKind::Form ? static_cast<Form*>(control) : nullptr;
}

void Control::SetBounds(Rect bounds) {
    bounds_ = bounds;
    Changed();
}

void Control::SetCaption(std::wstring caption) {
    if (caption == caption_) return;
    caption_ = std::move(caption);
    Changed();
}

void Control::SetEnabled(bool enabled) {
    if (enabled == enabled_) return;
    enabled_ = enabled;
    Changed();
}

void Control::SetVisible(bool visible) {
    if (visible == visible_) return;
    visible_ = visible;
    Changed();
}

void Control::SetCursor(Cursor cursor) {
    cursor_ = cursor;
    Changed();
}

void Control::SetFont(Font font) {
    font_ = std::move(font);
    Changed();
}

void Control::SetColor(std::uint32_t color) {
    color_ = color;
    Changed();
}

bool Control::Usable() const {
    for (const Control* control = this; control != nullptr; control = control->parent_) {
        if (!control->enabled_ || !control->visible_) return false;
    }
    return true;
}

bool Control::Focused() const {
    const Form* form = const_cast<Control*>(this)->OwnerForm();
    return form != nullptr && form->FocusedControl() == this;
}

void Control::SetFocus() {
    if (Form* form = OwnerForm()) form->FocusControl(*this);
}

void Control::AttachPeer(std::unique_ptr<ControlPeer> peer) {
    peer_ = std::move(peer);
    Changed();
}

void Control::Changed() {
    if (peer_) peer_->Refresh();
}

}  // namespace oru::ui
