#pragma once

#include <windows.h>

#include <string>

namespace e2e {

// Measures the text of every visible label, button, check box and radio
// button in window with the control's own font, and checks that it fits in
// the control, stays inside the control's parent, and overlaps no other text.
// A font belongs to the process that made it: call this in the window's own.
void CheckTextsFit(HWND window, const std::string& where);

}  // namespace e2e
