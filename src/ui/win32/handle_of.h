#pragma once

#include <windows.h>

#include "ui/control.h"

namespace oru::ui::win32 {

// The native window showing control; null while it has none.
HWND HandleOf(const Control& control);

}  // namespace oru::ui::win32
