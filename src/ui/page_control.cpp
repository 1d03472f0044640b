/*
 * Adds pages to a page control, each hidden until it is chosen, and switches the shown page. A
 * timer reports being switched on or off only when its state really changes.
 */
#include "ui/page_control.h"

#include <stdexcept>

#include "ui/form.h"

namespace oru::ui {

void PageControl::AddPage(TabSheet& page) {
    page.SetParent(*this);
    page.SetAlign(Align::Client);
    page.SetVisible(false);
    pages_.push_back(&page);
}

void PageControl::SetActivePageIndex(int index) {
    if (index < 0 || index >= PageCount()) throw std::out_of_range("PageControl: no page " + std::to_string(index));
    if (index == active_) return;
    if (active_ >= 0) Page(active_).SetVisible(false);
    active_ = index;
    Page(active_).SetVisible(true);
    Changed();
    // This runs after the new page is visible, so the form can find a tab stop on it for a focus
    // left on the hidden page.
    if (Form* form = OwnerForm()) form->KeepFocusUsable(Page(active_));
    if (OnChange) OnChange();
}

void Timer::SetEnabled(bool enabled) {
    if (enabled == enabled_) return;
    enabled_ = enabled;
    if (OnEnabledChanged) OnEnabledChanged(enabled);
}

}  // namespace oru::ui
