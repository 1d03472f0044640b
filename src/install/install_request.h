#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "install/install_command.h"
#include "install/install_mode.h"
#include "platform/log.h"

namespace oru::install {

// What is installed, and where.
struct InstallRequest {
    // As given: the installer's destination and the programs' folder.
    std::wstring folder;
    InstallMode mode = InstallMode::Local;
    InstallerAudience audience = InstallerAudience::Wizard;
    // The installer's own switches the setup program's command line passed
    // on, as the installer is given them (InstallerSwitchText's).
    std::vector<std::wstring> installerSwitches = {};
    // The product's version installed now (DisplayVersion of its uninstall
    // entry), nothing when none is or it could not be read.
    std::optional<std::wstring> installedVersion = {};
    // Installs the carried installer even over a newer installed version.
    bool allowDowngrade = false;
};

// The request for installing into folder in mode, the installer shown to
// audience: the one way the wizard and an unattended run make it. The log
// is told both choices, each with where it came from ("chosen on the
// wizard", "from /dir", "the default").
InstallRequest MakeInstallRequest(std::wstring folder, std::wstring_view folderFrom, InstallMode mode,
                                  std::wstring_view modeFrom, InstallerAudience audience, platform::Log& log);

}  // namespace oru::install
