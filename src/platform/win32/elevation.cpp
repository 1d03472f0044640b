#include <windows.h>

#include "platform/win32/elevation.h"
#include "platform/win32/unique_handle.h"

namespace oru::platform::win32 {

bool IsProcessElevated() {
    UniqueHandle token;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, token.out())) return false;
    TOKEN_ELEVATION elevation{};
    DWORD returned = 0;
    return GetTokenInformation(token.get(), TokenElevation, &elevation, sizeof elevation, &returned) &&
           elevation.TokenIsElevated != 0;
}

}  // namespace oru::platform::win32
