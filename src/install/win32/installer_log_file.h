#pragma once

#include <windows.h>

#include <string>

#include "install/installer_log.h"

namespace oru::install::win32 {

// Takes path for the installer's log by the rules of the setup's own
// (InstallerHost::OpenInstallerLog): OPEN_ALWAYS for the file beside the
// setup's log, whose path is judged too; CREATE_NEW for a name of the
// program's own making. Emptied, and held for reading only: Inno Setup and
// NSIS open their log to write with only reading shared, which a handle that
// may write would make them fail.
InstallerLogOpening OpenInstallerLogFile(const std::wstring& path, DWORD disposition, bool elevated);

}  // namespace oru::install::win32
