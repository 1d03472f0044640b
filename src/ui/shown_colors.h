#pragma once

#include <cstdint>
#include <optional>

#include "ui/control.h"

// The colours a control is painted with. With high contrast on, the user's
// theme decides every colour: a fixed one could leave the theme's texts on
// a background they cannot be read on. Pictures keep their own colours.
namespace oru::ui {

enum class SystemColor { Window, WindowText, ButtonFace, HotLight };

// A colour to paint with: a fixed 0xRRGGBB one, or one of the theme's.
struct ShownColor {
    std::optional<std::uint32_t> fixed;
    SystemColor system = SystemColor::ButtonFace;

    bool operator==(const ShownColor&) const = default;
};

// The designed colour, or the theme's for the same use when high contrast
// is on or nothing was designed.
ShownColor ChooseColor(std::uint32_t designed, SystemColor themes, bool highContrast);

// Behind the control: the nearest designed colour from the control up its
// parents, else the button face; an edit's own, else the window's.
ShownColor BackgroundOf(const Control& control, bool highContrast);

// Of the control's text; nothing when the system's own drawing may choose
// it. A link's text is the theme's hot-track colour under high contrast.
std::optional<ShownColor> TextColorOf(const Control& control, bool highContrast);

}  // namespace oru::ui
