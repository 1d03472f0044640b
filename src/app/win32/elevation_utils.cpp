/*
 * Windows helpers for elevation. They tell whether UAC is in effect and whether this process is
 * elevated, relaunch the program's own executable through the runas verb and wait for its exit
 * code, and read the program's arguments and path. Arguments drops the program name, so
 * FirstArgument yields the first real argument, which RelaunchElevatedAndWait hands on through
 * RelaunchParameters.
 */
#include "app/elevation_utils.h"

#include <algorithm>

#include "app/startup.h"
#include "platform/win32/elevation.h"
#include "platform/win32/unique_handle.h"
#include "platform/win32/unique_key.h"
#include "support/win32/local_memory.h"

namespace oru::app::ElevationUtils {

bool IsVistaOrLater() {
    OSVERSIONINFOW version{};
    version.dwOSVersionInfoSize = sizeof version;
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    GetVersionExW(&version);
#pragma GCC diagnostic pop
    return version.dwMajorVersion >= 6;
}

// Failing to open or read the policy key, a value of another type, or a value of zero all read as
// UAC off.
bool IsLuaEnabled() {
    platform::win32::UniqueKey key;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"Software\\Microsoft\\Windows\\CurrentVersion\\Policies\\System", 0,
                      KEY_READ, key.out()) != ERROR_SUCCESS) {
        return false;
    }
    DWORD type = 0;
    DWORD value = 0;
    DWORD size = sizeof value;
    const LONG result =
        RegQueryValueExW(key.get(), L"EnableLUA", nullptr, &type, reinterpret_cast<BYTE*>(&value), &size);
    return result == ERROR_SUCCESS && type == REG_DWORD && value != 0;
}

bool IsUacActive() {
    return IsVistaOrLater() && IsLuaEnabled();
}

bool IsProcessElevated() {
    return platform::win32::IsProcessElevated();
}

// The block points into path and parameters, so both must outlive its use; empty parameters are
// passed as null.
SHELLEXECUTEINFOW RunAsParameterBlock(HWND window, const std::wstring& path, const std::wstring& parameters) {
    SHELLEXECUTEINFOW info{};
    info.cbSize = sizeof info;
    info.fMask = SEE_MASK_NOASYNC | SEE_MASK_FLAG_NO_UI;
    info.hwnd = window;
    info.lpVerb = L"runas";
    info.lpFile = path.c_str();
    info.lpParameters = parameters.empty() ? nullptr : parameters.c_str();
    info.lpDirectory = nullptr;
    info.nShow = SW_SHOWNORMAL;
    return info;
}

std::optional<DWORD> RelaunchElevatedAndWait(const std::wstring& path, const std::wstring& parameters,
                                             const std::function<void(HANDLE copy)>& whileRunning) {
    const std::wstring text = RelaunchParameters(parameters, FirstArgument());
    SHELLEXECUTEINFOW info = RunAsParameterBlock(nullptr, path, text);
    // This asks for the process handle, without which the copy could neither be waited for nor
    // have its exit code read.
    info.fMask |= SEE_MASK_NOCLOSEPROCESS;
    if (!ShellExecuteExW(&info) || info.hProcess == nullptr) return std::nullopt;
    const platform::win32::UniqueHandle copy(info.hProcess);
    // whileRunning is called while the copy may still be running, and the wait begins only once it
    // returns.
    whileRunning(copy.get());
    WaitForSingleObject(copy.get(), INFINITE);
    DWORD exitCode = 0;
    // nullopt covers both a failed launch and an exit code that cannot be read.
    if (!GetExitCodeProcess(copy.get(), &exitCode)) return std::nullopt;
    return exitCode;
}

std::vector<std::wstring> Arguments() {
    int count = 0;
    LPWSTR* arguments = CommandLineToArgvW(GetCommandLineW(), &count);
    if (arguments == nullptr) return {};
    const support::win32::LocalMemory<LPWSTR> held(arguments);
    // Starting at min(count, 1) skips the program's own name; with a count of 0 the result is
    // empty.
    return std::vector<std::wstring>(arguments + std::min(count, 1), arguments + count);
}

std::wstring FirstArgument() {
    const std::vector<std::wstring> arguments = Arguments();
    return arguments.empty() ? L"" : arguments.front();
}

std::wstring OwnExecutablePath() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        // A return equal to the buffer size means the path was cut short, so the buffer doubles
        // (260, then 520) and the call repeats. A return of 0 on failure yields an empty path.
        if (length < path.size()) {
            path.resize(length);
            return path;
        }
        path.resize(path.size() * 2);
    }
}

}  // namespace oru::app::ElevationUtils
