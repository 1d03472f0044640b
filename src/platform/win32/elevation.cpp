/*
 * Asks the current process's token about itself: each function opens the token for query, reads
 * one kind of information and closes it through UniqueHandle, giving false or an empty SID on any
 * failure.
 */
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

std::vector<std::uint8_t> ProcessUser() {
    UniqueHandle token;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, token.out())) return {};
    DWORD size = 0;
    // Called with no buffer only to learn the size needed; the call fails, but size is set.
    GetTokenInformation(token.get(), TokenUser, nullptr, 0, &size);
    std::vector<std::uint8_t> user(size);
    if (size == 0 || !GetTokenInformation(token.get(), TokenUser, user.data(), size, &size)) return {};
    const PSID sid = reinterpret_cast<TOKEN_USER*>(user.data())->User.Sid;
    const auto* bytes = static_cast<const std::uint8_t*>(sid);
    return {bytes, bytes + GetLengthSid(sid)};
}

}  // namespace oru::platform::win32
