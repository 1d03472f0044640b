/*
 * Keeps the control tree and each control's state. Parent and child links are kept in step in both
 * directions. Setters store the value and call Changed, so an attached peer refreshes. Caption,
 * enabled and visible skip this when the value is unchanged. Realign docks children inside the
 * parent's bounds less its padding. Because SetBounds realigns any control whose size changed, one
 * layout call cascades down the whole tree.
 */
#include "ui/control.h"

#include <algorithm>

#include "ui/form.h"

namespace oru::ui {

Control::Control(ControlKind kind, std::wstring name) : kind_(kind), name_(std::move(name)) {}

// Children are unlinked rather than deleted, so they live on without a parent. The control also
// leaves its parent's list, so the parent keeps no dangling pointer.
Control::~Control() {
    for (Control* child : children_) child->parent_ = nullptr;
    if (parent_ != nullptr) std::erase(parent_->children_, this);
}

// Setting the same parent again moves the control to the end of the list, which changes its place
// in docking order.
void Control::SetParent(Control& parent) {
    if (parent_ != nullptr) std::erase(parent_->children_, this);
    parent_ = &parent;
    parent.children_.push_back(this);
}

// Only a tree whose root is a Form has an owner form.
Form* Control::OwnerForm() {
    Control* control = this;
    while (control->parent_ != nullptr) control = control->parent_;
    return control->kind_ == ControlKind::Form ? static_cast<Form*>(control) : nullptr;
}

void Control::SetBounds(Rect bounds) {
    // Only a size change realigns the children. Their bounds are relative to this control, so
    // moving it leaves them in place.
    const bool resized = bounds.width != bounds_.width || bounds.height != bounds_.height;
    bounds_ = bounds;
    Changed();
    if (resized) Realign();
}

void Control::SetAlign(Align align) {
    align_ = align;
    if (parent_ != nullptr) parent_->Realign();
}

void Control::Realign() {
    // Docked edges first, in the order top, bottom, left, right; each child
    // in the order it was added, the first nearest the edge; then the fill.
    Rect free{padding_.left, padding_.top, bounds_.width - padding_.left - padding_.right,
              bounds_.height - padding_.top - padding_.bottom};
    for (const Align pass : {Align::Top, Align::Bottom, Align::Left, Align::Right, Align::Client}) {
        for (Control* child : children_) {
            if (child->align_ != pass) continue;
            const Margins& m = child->margins_;
            Rect r = child->bounds_;
            switch (pass) {
                case Align::Top:
                    // Docked children keep only their own height (top/bottom) or width
                    // (left/right); the other dimension stretches across the free area less
                    // margins.
                    r = {free.left + m.left, free.top + m.top, free.width - m.left - m.right, r.height};
                    free.top += m.top + r.height + m.bottom;
                    free.height -= m.top + r.height + m.bottom;
                    break;
                case Align::Bottom:
                    r = {free.left + m.left, free.top + free.height - m.bottom - r.height,
                         free.width - m.left - m.right, r.height};
                    // A bottom child takes space off the end of the free area, so free.top stays
                    // where it was.
                    free.height -= m.top + r.height + m.bottom;
                    break;
                case Align::Left:
                    r = {free.left + m.left, free.top + m.top, r.width, free.height - m.top - m.bottom};
                    free.left += m.left + r.width + m.right;
                    free.width -= m.left + r.width + m.right;
                    break;
                case Align::Right:
                    r = {free.left + free.width - m.right - r.width, free.top + m.top, r.width,
                         free.height - m.top - m.bottom};
                    free.width -= m.left + r.width + m.right;
                    break;
                // Several Client children all receive the same remaining rectangle.
                case Align::Client:
                    r = {free.left + m.left, free.top + m.top, free.width - m.left - m.right,
                         free.height - m.top - m.bottom};
                    break;
                case Align::None:
                    break;
            }
            // This may realign the child's own children in turn, when its size changed.
            child->SetBounds(r);
        }
    }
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

void Control::SetWordWrap(bool wordWrap) {
    wordWrap_ = wordWrap;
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

void Control::SetAccessibleName(std::wstring name) {
    accessibleName_ = std::move(name);
    Changed();
}

void Control::SetAccessibleDescription(std::wstring description) {
    accessibleDescription_ = std::move(description);
    Changed();
}

void Control::SetAnnouncesCaption(bool announces) {
    announcesCaption_ = announces;
    Changed();
}

// The control itself and every ancestor must be enabled and visible. One disabled or hidden
// ancestor makes its whole subtree unusable.
bool Control::Usable() const {
    for (const Control* control = this; control != nullptr; control = control->parent_) {
        if (!control->enabled_ || !control->visible_) return false;
    }
    return true;
}

bool Control::Focused() const {
    // OwnerForm is not const but only reads here.
    const Form* form = const_cast<Control*>(this)->OwnerForm();
    return form != nullptr && form->FocusedControl() == this;
}

// This does nothing outside a form; FocusControl also ignores controls that cannot focus.
void Control::SetFocus() {
    if (Form* form = OwnerForm()) form->FocusControl(*this);
}

// Refreshing at once makes the new peer show the control's current state.
void Control::AttachPeer(std::unique_ptr<ControlPeer> peer) {
    peer_ = std::move(peer);
    Changed();
}

void Control::Changed() {
    if (peer_) peer_->Refresh();
}

}  // namespace oru::ui
