/*
 * Windows uninstaller runner: checks that a path is a file, and runs a command until all its
 * processes end.
 */
#pragma once

#include "install/uninstall_command.h"

namespace oru::install::win32 {

class Win32UninstallerRunner final : public UninstallerRunner {
public:
    bool IsFile(const std::wstring& path) override;
    InstallerEnd RunAndWait(const UninstallerCommand& command) override;
};

}  // namespace oru::install::win32
