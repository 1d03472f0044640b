/*
 * Reads and writes the wizard's memory in the registry's uninstall entries: the earlier
 * installation's folder, the last mode and the product's installed version. ReadRememberedChoices
 * fills a RememberedChoices field by field, and TFrmPri::LoadPreviousChoices shows whatever was
 * filled, even when reading throws, through ShowRememberedChoices, which passes the folder through
 * UsableEarlierFolder first. RememberMode writes the mode as the two choice values and rethrows
 * its failures, while RememberRunMode hands it to support::IgnoreFailures. The version readers
 * turn a failed read into a log line rather than an exception.
 */
#include "wizard/choices_memory.h"

#include "install/destination_folder.h"
#include "platform/registry_accessor.h"
#include "support/error_text.h"
#include "support/ignore_failures.h"
#include "support/quoted_text.h"
#include "wizard/frm_pri.h"

// The choices memory: where the earlier installation put the product, and
// the mode chosen last time.
namespace oru::wizard {

// Keeps the separator when it belongs to a root, after a colon or a doubled backslash, and drops
// it otherwise: "D:\Apps\Oru" finds the backslash at 7, whose neighbour 's' is plain, so it gives
// "D:\Apps". A path with no separator gives an empty string.
std::wstring FolderPartOf(const std::wstring& path) {
    const auto at = path.find_last_of(L"\\:");
    if (at == std::wstring::npos) return {};
    if (path[at] == L'\\' && at > 0 && path[at - 1] != L'\\' && path[at - 1] != L':') return path.substr(0, at);
    return path.substr(0, at + 1);
}

// Without the network the server choice is ignored: (false, true) and (false, false) both give
// Local.
install::InstallMode ModeOf(bool network, bool server) {
    using install::InstallMode;
    if (!network) return InstallMode::Local;
    return server ? InstallMode::Server : InstallMode::Admin;
}

void ReadRememberedChoices(platform::Registry& registry, RememberedChoices& found) {
    platform::RegistryAccessor accessor(registry, platform::RegistryRights::Read);
    // A missing product entry leaves every field empty without throwing; the folder, read first,
    // is set before any later read can fail.
    if (!accessor.KeyExists(std::wstring(kUninstallKey) + kInstallerEntry)) return;
    accessor.OpenKey(kUninstallKey + std::wstring(kInstallerEntry));
    found.folder = FolderPartOf(accessor.ReadString(L"InstallLocation"));
    accessor.CloseKey();
    const std::wstring wizardKey = std::wstring(kUninstallKey) + kWizardEntry;
    // Only this case sets localMode; network and server then stay empty.
    if (!accessor.KeyExists(wizardKey)) {
        found.localMode = true;
        return;
    }
    accessor.OpenKey(wizardKey);
    // Filled in order, so a failure reading cbServ still leaves network set for the page.
    found.network = accessor.ReadBool(L"rbRede");
    found.server = accessor.ReadBool(L"cbServ");
}

// Only FolderFault::None returns the folder; each other fault is logged with its reason and gives
// nothing.
std::optional<std::wstring> UsableEarlierFolder(const RememberedChoices& found, platform::Log& log) {
    if (!found.folder) return std::nullopt;
    const wchar_t* why = nullptr;
    switch (install::CheckFolder(*found.folder)) {
        case install::FolderFault::None:
            return found.folder;
        case install::FolderFault::Empty:
            why = L"it is empty";
            break;
        case install::FolderFault::UnsafeCharacter:
            why = L"it holds a quote or a control character";
            break;
        case install::FolderFault::NotWholePath:
            why = L"it is not a whole path";
            break;
    }
    log.Write(L"Ignored the earlier installation's folder \"" + *found.folder + L"\" (InstallLocation of " +
              kInstallerEntry + L"): " + why);
    return std::nullopt;
}

// Any mode but Local is written as the network; server comes from install::RunsServer.
void RememberMode(platform::Registry& registry, install::InstallMode mode, platform::Log& log) {
    const bool network = mode != install::InstallMode::Local;
    const bool server = install::RunsServer(mode);
    const std::wstring wizardKey = std::wstring(kUninstallKey) + kWizardEntry;
    try {
        platform::RegistryAccessor accessor(registry, platform::RegistryRights::Full);
        if (!accessor.KeyExists(wizardKey)) accessor.CreateKey(wizardKey);
        accessor.OpenKey(wizardKey);
        accessor.WriteBool(L"rbRede", network);
        accessor.WriteBool(L"cbServ", server);
    } catch (...) {
        log.Write(L"Could not remember the mode in HKLM" + wizardKey + L": " +
                  support::ErrorText(std::current_exception()));
        // Logged here and rethrown, so the success line below is written only when both values
        // were written.
        throw;
    }
    log.Write(L"Remembered the mode in HKLM" + wizardKey + L" (32-bit view): rbRede=" + (network ? L"1" : L"0") +
              L", cbServ=" + (server ? L"1" : L"0"));
}

void RememberRunMode(platform::Registry& registry, install::InstallMode mode, platform::Log& log) {
    support::IgnoreFailures([&] { RememberMode(registry, mode, log); });
}

namespace {

std::wstring InstallerEntry() {
    return std::wstring(kUninstallKey) + kInstallerEntry;
}

// Empty when none is installed; throws when it cannot be read.
std::wstring ReadInstalledVersion(platform::Registry& registry) {
    platform::RegistryAccessor accessor(registry, platform::RegistryRights::Read);
    return accessor.OpenKey(InstallerEntry()) ? accessor.ReadString(L"DisplayVersion") : L"";
}

}  // namespace

// A read failure is logged in place of the version and never leaves this function; an empty
// version is logged as "none".
void LogInstalledVersion(platform::Registry& registry, AroundInstaller when, platform::Log& log) {
    const std::wstring said =
        when == AroundInstaller::Before ? L"Installed version before: " : L"Installed version after: ";
    try {
        const std::wstring version = ReadInstalledVersion(registry);
        log.Write(said + (version.empty() ? L"none" : support::QuotedText(version)));
    } catch (...) {
        log.Write(said + L"not known, DisplayVersion of HKLM" + InstallerEntry() + L" could not be read: " +
                  support::ErrorText(std::current_exception()));
    }
}

// An absent entry and a failed read both give nothing; only the failure is logged.
std::optional<std::wstring> InstalledVersion(platform::Registry& registry, platform::Log& log) {
    try {
        std::wstring version = ReadInstalledVersion(registry);
        if (!version.empty()) return version;
    } catch (...) {
        log.Write(L"The installed version is not known, DisplayVersion of HKLM" + InstallerEntry() +
                  L" could not be read: " + support::ErrorText(std::current_exception()));
    }
    return std::nullopt;
}

// The choices read before a failure are shown before the exception is rethrown, so an earlier
// folder still reaches page 1.
void TFrmPri::LoadPreviousChoices() {
    RememberedChoices found;
    try {
        ReadRememberedChoices(services_.registry, found);
    } catch (...) {
        ShowRememberedChoices(found);
        throw;
    }
    ShowRememberedChoices(found);
}

// localMode sets the same state as rbLocalClick; the network and server values read afterwards
// override it, and cbServ is enabled only while rbRede is checked.
void TFrmPri::ShowRememberedChoices(const RememberedChoices& found) {
    if (const auto folder = UsableEarlierFolder(found, services_.log)) edPasta.SetText(*folder);
    if (found.localMode) {
        rbLocal.SetChecked(true);
        cbServ.SetChecked(true);
        cbServ.SetEnabled(false);
    }
    if (found.network) rbRede.SetChecked(*found.network);
    if (found.server) {
        cbServ.SetChecked(*found.server);
        cbServ.SetEnabled(rbRede.Checked());
    }
}

// Local checks rbLocal and leaves cbServ as it is; the other modes check rbRede and set cbServ to
// whether the mode is Server.
void TFrmPri::ChooseMode(install::InstallMode mode) {
    if (mode == install::InstallMode::Local) {
        rbLocal.SetChecked(true);
        return;
    }
    rbRede.SetChecked(true);
    cbServ.SetChecked(mode == install::InstallMode::Server);
}

}  // namespace oru::wizard
