#include <windows.h>

#include "platform/win32/elevation.h"

namespace oru::platform::win32 {

bool IsProcessElevated() {
    HANDLE token = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) return false;
    TOKEN_ELEVATION elevation{};
    DWORD returned = 0;
    const BOOL ok = GetTokenInformation(token, TokenElevation, &elevation, sizeof elevation, &returned);
    CloseHandle(token);
    return ok && elevation.TokenIsElevated != 0;
}

}  // namespace oru::platform::win32
