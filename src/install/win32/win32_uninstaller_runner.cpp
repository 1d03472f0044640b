#include <windows.h>

#include "install/win32/win32_uninstaller_runner.h"

#include "install/win32/run_and_wait.h"
#include "support/file_error_text.h"
#include "support/utf8_text.h"

namespace oru::install::win32 {

bool Win32UninstallerRunner::IsFile(const std::wstring& path) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

InstallerEnd Win32UninstallerRunner::RunAndWait(const UninstallerCommand& command) {
    // Started in the system folder, as the installer is: the current folder
    // is no place a DLL can be planted for it.
    wchar_t system[MAX_PATH];
    const UINT length = GetSystemDirectoryW(system, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) {
        const DWORD error = length == 0 ? GetLastError() : ERROR_INSUFFICIENT_BUFFER;
        return {std::nullopt, error, support::Utf8ToWide(support::SystemErrorText(error))};
    }
    return win32::RunAndWait(command.program, command.commandLine, std::wstring(system, length),
                             WaitUntil::EveryProcessEnds);
}

}  // namespace oru::install::win32
