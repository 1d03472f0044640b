/*
 * Uninstalls the product by reading the installer's uninstall entry under HKLM, stopping the
 * product's two programs, and running the entry's uninstaller and waiting for it. Only after the
 * uninstaller reports success does it remove the firewall entries and the setup's own key.
 * ReadProductEntry turns the registry entry into a ProductEntry, UninstallerOf picks and parses
 * the command, LogUninstallerEnd reports how the run ended, and RemoveWhatTheSetupAdded does the
 * cleanup. Every step writes to services.log, and each failing step returns its own exit code
 * before any later step runs.
 */
#include "app/uninstall.h"

#include "install/firewall.h"
#include "install/installer_log.h"
#include "install/product_programs.h"
#include "install/run_state.h"
#include "platform/registry_accessor.h"
#include "support/error_text.h"
#include "support/exit_codes.h"
#include "support/quoted_text.h"
#include "wizard/choices_memory.h"

namespace oru::app {
namespace {

namespace codes = support::exit_codes;

// What the product installer's uninstall entry says.
struct ProductEntry {
    // Parsed as it stands, with no switches added; when empty, command is parsed instead, with
    // kQuietUninstallSwitches handed to the parser.
    std::wstring quietCommand;
    std::wstring command;
    // Holds only the folder part of InstallLocation, and stays empty when that value reads empty;
    // an empty folder later skips the firewall cleanup.
    std::wstring folder;
    std::wstring version;
};

// Returns nullopt only when the key cannot be opened. A key that opens always yields a
// ProductEntry, whatever its values hold. Exceptions from the accessor reach the caller, which
// turns them into kInstallFailure.
std::optional<ProductEntry> ReadProductEntry(platform::Registry& registry, const std::wstring& entry) {
    platform::RegistryAccessor accessor(registry, platform::RegistryRights::Read);
    if (!accessor.OpenKey(entry)) return std::nullopt;
    ProductEntry read;
    read.quietCommand = accessor.ReadString(L"QuietUninstallString");
    read.command = accessor.ReadString(L"UninstallString");
    read.version = accessor.ReadString(L"DisplayVersion");
    const std::wstring location = accessor.ReadString(L"InstallLocation");
    if (!location.empty()) read.folder = wizard::FolderPartOf(location);
    return read;
}

// Its quiet command as it is, else its command made quiet.
install::ParsedUninstaller UninstallerOf(const ProductEntry& entry, install::UninstallerRunner& runner,
                                         platform::Log& log) {
    // The parser tests candidate paths through the runner, the same object that later runs the
    // command.
    const auto isFile = [&runner](const std::wstring& path) { return runner.IsFile(path); };
    if (!entry.quietCommand.empty()) {
        log.Write(L"QuietUninstallString: " + support::QuotedText(entry.quietCommand));
        return install::ParseUninstallString(entry.quietCommand, L"", isFile);
    }
    log.Write(L"UninstallString: " + support::QuotedText(entry.command));
    // An empty plain command still reaches the parser; its result alone decides whether anything
    // runs.
    return install::ParseUninstallString(entry.command, install::kQuietUninstallSwitches, isFile);
}

// An exit code means the uninstaller ran, whatever the code. Without one, the launch failed, and
// the launch error is logged as 0 when none was recorded.
void LogUninstallerEnd(const install::InstallerEnd& end, platform::Log& log) {
    if (end.exitCode) {
        const std::wstring meaning = install::InstallerExitCodeMeaning(*end.exitCode);
        return log.Write(L"The uninstaller ended with exit code " + std::to_wstring(*end.exitCode) +
                         (meaning.empty() ? L"" : L": " + meaning));
    }
    log.Write(L"The uninstaller could not be started: Windows error " + std::to_wstring(end.launchError.value_or(0)) +
              L", " + support::QuotedText(end.launchErrorText));
}

// What the installation added beside the product: its firewall entries
// (removing one that is not there, as after an installation for the
// administration station only, does no harm) and the setup's own key. What
// cannot be removed is logged; the product is gone all the same.
void RemoveWhatTheSetupAdded(UninstallServices& services, const std::wstring& folder) {
    platform::Log& log = services.log;
    // Without a folder the program paths cannot be built, so no firewall entry is touched; the
    // setup's key is still removed below.
    if (folder.empty()) {
        log.Write(L"No firewall entries removed: the uninstall entry named no installation folder");
    } else {
        install::removeApplicationFromFirewall(
            L"Oru Servidor", install::ProgramPath(folder, install::ProgramKind::Server), services.automation, log);
        install::removeApplicationFromFirewall(L"Oru Admin", install::ProgramPath(folder, install::ProgramKind::Admin),
                                               services.automation, log);
    }
    // The key is logged whole after HKLM, but it is passed to Delete without its first character.
    const std::wstring key = std::wstring(wizard::kUninstallKey) + wizard::kWizardEntry;
    log.Write((services.registry.Delete(key.substr(1)) ? L"Removed the setup's key HKLM"
                                                       : L"Could not remove the setup's key HKLM") +
              key);
}

}  // namespace

int Uninstall(UninstallServices& services) {
    platform::Log& log = services.log;
    const std::wstring entryPath = std::wstring(wizard::kUninstallKey) + wizard::kInstallerEntry;
    std::optional<ProductEntry> entry;
    // A failure reading the entry counts as a failed install. This is kept apart from an absent
    // entry, which gives kUnknownProduct below.
    try {
        entry = ReadProductEntry(services.registry, entryPath);
    } catch (...) {
        log.Write(L"The uninstall entry HKLM" + entryPath + L" could not be read: " +
                  support::ErrorText(std::current_exception()));
        return codes::kInstallFailure;
    }
    if (!entry) {
        log.Write(L"Nothing to uninstall: there is no uninstall entry HKLM" + entryPath);
        return codes::kUnknownProduct;
    }
    log.Write(L"Uninstalling version " + support::QuotedText(entry->version) + L" from " +
              support::QuotedText(entry->folder));
    const install::ParsedUninstaller uninstaller = UninstallerOf(*entry, services.runner, log);
    // This is checked before anything is stopped, so a refused command leaves the product's
    // programs running.
    if (!uninstaller.command) {
        log.Write(L"Nothing uninstalled: the uninstall entry's command was refused: " + uninstaller.refused);
        return codes::kInstallFailure;
    }
    // Both stops share one RunState, and a throw from either ends the run before the uninstaller
    // starts.
    try {
        install::RunState stopped;
        install::StopRunningProgram(L"OruAdmin.exe", stopped, services.stop);
        install::StopRunningProgram(L"OruServ.exe", stopped, services.stop);
    } catch (...) {
        log.Write(L"Nothing uninstalled: the product's programs could not be stopped: " +
                  support::ErrorText(std::current_exception()));
        return codes::kInstallFailure;
    }
    log.Write(L"Running the uninstaller: " + support::QuotedText(uninstaller.command->commandLine));
    const install::InstallerEnd end = services.runner.RunAndWait(*uninstaller.command);
    LogUninstallerEnd(end, log);
    // No exit code means the uninstaller never started, so nothing else is attempted.
    if (!end.exitCode) return codes::kInstallerNotStarted;
    // A failing code from the uninstaller is returned unchanged as this program's exit code.
    if (!codes::IsSuccess(*end.exitCode)) {
        log.Write(L"The firewall entries and the setup's key stay: the product is still installed");
        return *end.exitCode;
    }
    // Cleanup problems are only logged; the exit code stays the uninstaller's successful one.
    RemoveWhatTheSetupAdded(services, entry->folder);
    log.Write(L"Uninstalled");
    return *end.exitCode;
}

}  // namespace oru::app
