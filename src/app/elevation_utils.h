#pragma once

#include <windows.h>

#include <shellapi.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

// The system checks of the program entry and the two elevated launches.
namespace oru::app::ElevationUtils {

// The Windows major version is greater than 5.
bool IsVistaOrLater();
// The policy value EnableLUA is a non-zero REG_DWORD.
bool IsLuaEnabled();
// IsVistaOrLater, then IsLuaEnabled: the registry is not read on older systems.
bool IsUacActive();
// The process token says the process is elevated.
bool IsProcessElevated();

// The shell's parameter block for an elevated launch; an empty parameter
// text leaves lpParameters null. parameters must outlive the result.
SHELLEXECUTEINFOW RunAsParameterBlock(HWND window, const std::wstring& path, const std::wstring& parameters);
// Starts path through the shell verb "runas", carrying " afterinst" over
// when this process was started with it, then whileRunning with the
// elevated copy's process, then waits for the copy: its exit code, or
// nothing when it was not started.
std::optional<DWORD> RelaunchElevatedAndWait(const std::wstring& path, const std::wstring& parameters,
                                             const std::function<void(HANDLE copy)>& whileRunning);

// This process's command-line arguments, the program's name left out.
std::vector<std::wstring> Arguments();
// This process's first command-line argument, or an empty text.
std::wstring FirstArgument();
// The full path of this program's executable.
std::wstring OwnExecutablePath();

}  // namespace oru::app::ElevationUtils
