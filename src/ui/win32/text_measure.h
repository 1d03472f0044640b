#pragma once

#include "ui/text_fit.h"

namespace oru::ui::win32 {

class Win32Ui;

// Measures a caption in the font the control is shown with, at the DPI of
// the moment, as the system's static and button controls draw it.
class Win32TextMeasure final : public TextMeasure {
public:
    explicit Win32TextMeasure(Win32Ui& ui) : ui_(ui) {}
    TextSize Measure(const Control& control, std::optional<int> wrapWidth) const override;

private:
    Win32Ui& ui_;
};

}  // namespace oru::ui::win32
