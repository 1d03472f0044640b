#pragma once

#include <optional>
#include <string>

#include "install/install_mode.h"
#include "platform/log.h"
#include "platform/registry.h"

namespace oru::wizard {

inline constexpr const wchar_t* kUninstallKey = L"\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\";
// The product installer's own uninstall entry, and the wizard's.
inline constexpr const wchar_t* kInstallerEntry = L"Oru_is1";
inline constexpr const wchar_t* kWizardEntry = L"Oru";
inline constexpr const wchar_t* kDefaultFolder = L"C:\\Oru";

// The folder a path lies in, as the installer's "InstallLocation" is read:
// C:\Oru\ gives C:\Oru, C:\Oru gives C:\, and a drive root stays whole.
std::wstring FolderPartOf(const std::wstring& path);

// The installation mode the wizard's two choices make: rbRede (the network)
// and cbServ (this machine is the server).
install::InstallMode ModeOf(bool network, bool server);

// What an earlier installation left, in the order it is read. Reading stops
// at the first value that cannot be read; what came before stands.
struct RememberedChoices {
    std::optional<std::wstring> folder;
    // Without the wizard's own entry, the mode is local.
    bool localMode = false;
    std::optional<bool> network;
    std::optional<bool> server;

    // The mode these choices make on a fresh wizard.
    install::InstallMode Mode() const { return ModeOf(network.value_or(false), server.value_or(true)); }
};

// Asks for read rights only, so that a run without administrator rights
// still finds the earlier folder. Throws where reading stopped.
void ReadRememberedChoices(platform::Registry& registry, RememberedChoices& found);

// The earlier installation's folder when it can be installed into again.
// One that cannot (say a relative folder an old wizard took) is logged and
// gives nothing, so that the default applies.
std::optional<std::wstring> UsableEarlierFolder(const RememberedChoices& found, platform::Log& log);

// Remembers the mode for the next run as the wizard's two choices (rbRede,
// cbServ) would show it, and logs the values written; throws when they
// cannot be written.
void RememberMode(platform::Registry& registry, install::InstallMode mode, platform::Log& log);

// Remembers a run's mode as the run gets under way (enters Stopping), on the
// wizard and in an unattended run alike, so that a run refused before that
// leaves the earlier mode. A mode that cannot be remembered does not stop the
// installation: the log says why.
void RememberRunMode(platform::Registry& registry, install::InstallMode mode, platform::Log& log);

// Logs the version the product's uninstall entry states (DisplayVersion of
// kInstallerEntry), before the installer runs and after it ends, on the
// wizard and in an unattended run alike: what the installer changed, or that
// it changed nothing.
enum class AroundInstaller { Before, After };
// The version the product's uninstall entry states, for the run's
// comparison with the carried installer's: nothing when none is installed,
// or when it cannot be read (which the log says).
std::optional<std::wstring> InstalledVersion(platform::Registry& registry, platform::Log& log);
void LogInstalledVersion(platform::Registry& registry, AroundInstaller when, platform::Log& log);

}  // namespace oru::wizard
