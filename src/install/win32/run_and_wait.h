#pragma once

#include <string>

#include "install/installer_host.h"

namespace oru::install::win32 {

// What RunAndWait waits for.
enum class WaitUntil {
    // The program has ended. What it started is let go and keeps running:
    // an installer may start the product as it ends.
    ProgramEnds,
    // Every process in its job has ended: an uninstaller that starts a copy
    // of itself and returns at once is over only when that copy is. The exit
    // code is that of the last process to end.
    EveryProcessEnds,
};

// Starts program with commandLine (at most kMaxCommandLine characters) as a
// new process, its window shown as normal, in directory (the caller's own
// when empty), and waits for it: its exit code, or the system's error when it
// was not started. The program and every process it starts run in a job of
// their own, made before it runs, which ends them all when this process
// ends first: a setup killed on a deployment tool's time-out leaves no
// installer running into the folder the next try installs to.
InstallerEnd RunAndWait(const std::wstring& program, const std::wstring& commandLine, const std::wstring& directory,
                        WaitUntil until = WaitUntil::ProgramEnds);

}  // namespace oru::install::win32
