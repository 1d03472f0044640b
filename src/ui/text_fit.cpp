#include "ui/text_fit.h"

#include <algorithm>
#include <climits>
#include <vector>

namespace oru::ui {
namespace {

// Kept between a text that grew and a control it pushed down or towards.
constexpr int kGap = 6;

bool HoldsText(const Control& control) {
    switch (control.Kind()) {
        case ControlKind::Label:
        case ControlKind::LinkLabel:
        case ControlKind::CheckBox:
        case ControlKind::RadioButton:
            return !control.Caption().empty();
        default:
            return false;
    }
}

bool Overlap(int start, int length, int otherStart, int otherLength) {
    return start < otherStart + otherLength && otherStart < start + length;
}

bool SameLine(const Rect& a, const Rect& b) {
    return Overlap(a.top, a.height, b.top, b.height);
}

bool SameColumn(const Rect& a, const Rect& b) {
    return Overlap(a.left, a.width, b.left, b.width);
}

// The width the control may take without passing its parent's edge or
// reaching a neighbour on its right.
int WidthAvailable(const Control& parent, const Control& control) {
    const Rect& bounds = control.Bounds();
    int right = parent.Bounds().width - parent.Padding().right;
    for (const Control* sibling : parent.Children()) {
        const Rect& other = sibling->Bounds();
        if (sibling != &control && other.left >= bounds.left + bounds.width && SameLine(other, bounds)) {
            right = std::min(right, other.left - kGap);
        }
    }
    return std::max(bounds.width, right - bounds.left);
}

void MoveDownFrom(Control& parent, int top, int distance) {
    for (Control* sibling : parent.Children()) {
        Rect bounds = sibling->Bounds();
        if (sibling->Alignment() != Align::None || bounds.top < top) continue;
        bounds.top += distance;
        sibling->SetBounds(bounds);
    }
}

void Fit(Control& parent, Control& control, const TextMeasure& measure) {
    Rect bounds = control.Bounds();
    int textHeight = 0;
    if (!control.WordWrap()) {
        const TextSize line = measure.Measure(control, std::nullopt);
        const Align align = control.Alignment();
        if (line.width > bounds.width && (align == Align::None || align == Align::Left || align == Align::Right)) {
            bounds.width = std::min(line.width, WidthAvailable(parent, control));
        }
        if (line.width > bounds.width) control.SetWordWrap(true);
        textHeight = line.height;
    }
    if (control.WordWrap()) textHeight = measure.Measure(control, bounds.width).height;
    bounds.height = std::max(bounds.height, textHeight);
    control.SetBounds(bounds);

    // A designed layout may let bounds overlap where the texts do not, and
    // may set a text closer above another than the gap: only a text that now
    // reaches into a control below it pushes, and then leaves the gap.
    const int textBottom = bounds.top + textHeight;
    int firstBelow = INT_MAX;
    for (const Control* sibling : parent.Children()) {
        const Rect& other = sibling->Bounds();
        if (sibling != &control && sibling->Alignment() == Align::None && other.top > bounds.top &&
            other.top < textBottom && SameColumn(other, bounds)) {
            firstBelow = std::min(firstBelow, other.top);
        }
    }
    if (firstBelow != INT_MAX) MoveDownFrom(parent, firstBelow, textBottom + kGap - firstBelow);
}

}  // namespace

void FitTexts(Control& root, const TextMeasure& measure) {
    std::vector<Control*> texts;
    for (Control* child : root.Children()) {
        if (HoldsText(*child)) texts.push_back(child);
    }
    // From the top down, so that a control pushed down is fitted where it lands.
    std::stable_sort(texts.begin(), texts.end(),
                     [](const Control* a, const Control* b) { return a->Bounds().top < b->Bounds().top; });
    for (Control* text : texts) Fit(root, *text, measure);
    root.Realign();
    for (Control* child : root.Children()) FitTexts(*child, measure);
}

}  // namespace oru::ui
