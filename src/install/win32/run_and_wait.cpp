#include <windows.h>

#include "install/win32/run_and_wait.h"

#include <cstring>

#include "install/install_command.h"
#include "platform/win32/unique_handle.h"
#include "support/file_error_text.h"
#include "support/utf8_text.h"

namespace oru::install::win32 {

namespace {

InstallerEnd NotStarted(DWORD error) {
    return {std::nullopt, error, support::Utf8ToWide(support::SystemErrorText(error))};
}

}  // namespace

InstallerEnd RunAndWait(const std::wstring& program, const std::wstring& commandLine, const std::wstring& directory) {
    if (commandLine.size() > kMaxCommandLine) return NotStarted(ERROR_BAD_LENGTH);
    wchar_t buffer[kMaxCommandLine + 1];
    std::memcpy(buffer, commandLine.c_str(), (commandLine.size() + 1) * sizeof(wchar_t));
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = SW_SHOWNORMAL;
    PROCESS_INFORMATION started{};
    // The program is named as well as begun by the command line, so a space
    // in its path cannot make the system start something else.
    if (!CreateProcessW(program.c_str(), buffer, nullptr, nullptr, FALSE, CREATE_NEW_CONSOLE | NORMAL_PRIORITY_CLASS,
                        nullptr, directory.empty() ? nullptr : directory.c_str(), &startup, &started)) {
        return NotStarted(GetLastError());
    }
    const platform::win32::StartedProcess process(started);
    DWORD exitCode = 0;
    WaitForSingleObject(process.process.get(), INFINITE);
    GetExitCodeProcess(process.process.get(), &exitCode);
    return {static_cast<std::int32_t>(exitCode), std::nullopt, L""};
}

}  // namespace oru::install::win32
