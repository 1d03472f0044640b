#pragma once

#include <optional>

#include "ui/control.h"

// The designed sizes hold for the designed font. Another font, a larger text
// setting or another DPI can need more room; the layout then makes room
// instead of cutting the program's own words.
namespace oru::ui {

// Pixels at 96 dpi.
struct TextSize {
    int width = 0;
    int height = 0;
};

// Measures captions in the font each control is shown with.
class TextMeasure {
public:
    virtual ~TextMeasure() = default;
    // The room the control's caption takes: on one line, or wrapped at
    // wrapWidth. A check box's or radio button's mark is part of it.
    virtual TextSize Measure(const Control& control, std::optional<int> wrapWidth) const = 0;
};

// Gives every label, link, check box and radio button under root the room
// its caption needs. A control keeps its designed size where its text fits;
// otherwise it grows to the right as far as its parent and its neighbours
// on the same line allow, then wraps onto more lines, and the controls
// below it in the same parent move down by what it took.
void FitTexts(Control& root, const TextMeasure& measure);

}  // namespace oru::ui
