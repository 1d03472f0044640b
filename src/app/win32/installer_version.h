#pragma once

#include <windows.h>

#include <string>

namespace oru::app::win32 {

// The version the carried product installer states in its own version
// resource, as the build read it; empty when it states none.
std::wstring InstallerVersion(HINSTANCE instance);

}  // namespace oru::app::win32
