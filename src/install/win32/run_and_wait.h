#pragma once

#include <string>

#include "install/installer_host.h"

namespace oru::install::win32 {

// Starts program with commandLine (at most kMaxCommandLine characters) as a
// new process, its window shown as normal, in directory (the caller's own
// when empty), and waits for it: its exit code, or the system's error when it
// was not started.
InstallerEnd RunAndWait(const std::wstring& program, const std::wstring& commandLine, const std::wstring& directory);

}  // namespace oru::install::win32
