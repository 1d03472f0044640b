#pragma once

#include <windows.h>

#include "ui/control.h"

namespace oru::ui::win32 {

class Win32Ui;

// Gives control, and after it each of its children, the native window of
// its kind, inside parent (none for a form).
void CreateWindows(Control& control, Win32Ui& ui, HWND parent);

}  // namespace oru::ui::win32
