#pragma once

#include <windows.h>

#include "ui/shown_colors.h"

namespace oru::ui::win32 {

// Whether the user has turned high contrast on.
bool HighContrastOn();
// The colour itself, a system one as the current theme has it.
COLORREF ColorRefOf(const ShownColor& color);

}  // namespace oru::ui::win32
