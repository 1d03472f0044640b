#pragma once

#include <windows.h>

namespace oru::platform::win32 {

// The open file or folder's owner is account (the handle needs READ_CONTROL).
bool OwnedBy(HANDLE handle, PSID account);

}  // namespace oru::platform::win32
