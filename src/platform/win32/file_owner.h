#pragma once

#include <windows.h>

#include <cstdint>
#include <vector>

namespace oru::platform::win32 {

// The open file or folder's owner (the handle needs READ_CONTROL): its SID,
// empty when the system cannot tell.
std::vector<std::uint8_t> OwnerOf(HANDLE handle);

// The open file or folder's owner is account.
bool OwnedBy(HANDLE handle, PSID account);

}  // namespace oru::platform::win32
