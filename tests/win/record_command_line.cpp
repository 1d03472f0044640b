// A stand-in for a launched program: appends its command line, as UTF-8, to
// the file named by ORU_RECORD_FILE, and with ORU_RECORD_DIRECTORY set, a
// second line "directory=" with the folder it was started in.
#include <windows.h>

#include <string>

#include "platform/win32/unique_handle.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    wchar_t path[MAX_PATH];
    if (GetEnvironmentVariableW(L"ORU_RECORD_FILE", path, MAX_PATH) == 0) return 1;
    std::wstring line = GetCommandLineW();
    if (GetEnvironmentVariableW(L"ORU_RECORD_DIRECTORY", nullptr, 0) != 0) {
        wchar_t directory[MAX_PATH];
        GetCurrentDirectoryW(MAX_PATH, directory);
        line += L"\ndirectory=" + std::wstring(directory);
    }
    const int size = WideCharToMultiByte(CP_UTF8, 0, line.c_str(), -1, nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, line.c_str(), -1, utf8.data(), size, nullptr, nullptr);
    utf8.back() = '\n';
    const oru::platform::win32::UniqueHandle file(
        CreateFileW(path, FILE_APPEND_DATA, FILE_SHARE_READ, nullptr, OPEN_ALWAYS, 0, nullptr));
    if (!file) return 1;
    DWORD written = 0;
    WriteFile(file.get(), utf8.data(), static_cast<DWORD>(utf8.size()), &written, nullptr);
    return 0;
}
