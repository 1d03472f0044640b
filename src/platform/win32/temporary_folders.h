#pragma once

#include <optional>
#include <string>

namespace oru::platform::win32 {

// The system's temporary folder, %windir%\Temp, with no backslash at the end:
// ordinary users may add to it but not remove or rename what others put
// there, unlike their own temporary folder. Asked as the system names it on a
// Remote Desktop host too, not the per-user folder a program that is not
// terminal-server aware is given. Nothing when the system has no answer.
std::optional<std::wstring> SystemTemporaryFolder();

// This account's temporary folder (%TEMP%), ending with a backslash. Nothing
// when the system has no answer, or one too long for it to give, as when
// TEMP names a path longer than MAX_PATH.
std::optional<std::wstring> UserTemporaryFolder();

}  // namespace oru::platform::win32
