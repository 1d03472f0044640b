// What an attacker plants beside the setup program under the name of a
// system DLL: once loaded, it leaves "NAME.dll.loaded" beside itself, so a
// test sees it ran without having to catch the moment.
#include <windows.h>

#include <string>

#include "platform/win32/unique_handle.h"

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
    if (reason != DLL_PROCESS_ATTACH) return TRUE;
    wchar_t path[MAX_PATH];
    const DWORD length = GetModuleFileNameW(instance, path, MAX_PATH);
    if (length == 0 || length == MAX_PATH) return TRUE;
    const std::wstring marker = std::wstring(path, length) + L".loaded";
    const oru::platform::win32::UniqueHandle marked(
        CreateFileW(marker.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
    return TRUE;
}
