#pragma once

#include <windows.h>

#include <string>

namespace e2e {

// Starts a command line with the limited token linked to this process's
// elevated one: how a member of Administrators runs programs while UAC is
// on, before agreeing to elevate. With shareStdHandles the program writes to
// this process's standard output.
bool StartWithLimitedToken(std::wstring commandLine, PROCESS_INFORMATION& started, bool shareStdHandles);

}  // namespace e2e
