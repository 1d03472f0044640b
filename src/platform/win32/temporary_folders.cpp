/*
 * Gives the system's and this account's temporary folders as the system reports them.
 */
#include "platform/win32/temporary_folders.h"

#include <windows.h>

namespace oru::platform::win32 {

std::optional<std::wstring> SystemTemporaryFolder() {
    wchar_t windows[MAX_PATH];
    const UINT length = GetSystemWindowsDirectoryW(windows, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) return std::nullopt;
    return std::wstring(windows, length) + L"\\Temp";
}

std::optional<std::wstring> UserTemporaryFolder() {
    wchar_t buffer[MAX_PATH + 1];
    const DWORD length = GetTempPathW(MAX_PATH + 1, buffer);
    // A length above MAX_PATH is the size the buffer would need, so the path is not in it.
    if (length == 0 || length > MAX_PATH) return std::nullopt;
    return std::wstring(buffer, length);
}

}  // namespace oru::platform::win32
