#include "app/unattended_install.h"

#include "support/error_text.h"
#include "support/exit_codes.h"
#include "support/ignore_failures.h"
#include "support/quoted_text.h"
#include "wizard/choices_memory.h"
#include "wizard/install_step.h"

namespace oru::app {
namespace {

using install::Stage;

install::InstallRequest ChooseFolderAndMode(const CommandLineOptions& options, platform::Registry& registry,
                                            platform::Log& log) {
    wizard::RememberedChoices found;
    try {
        wizard::ReadRememberedChoices(registry, found);
    } catch (...) {
        log.Write(L"Could not read all of the earlier installation's choices: " +
                  support::ErrorText(std::current_exception()));
    }
    const std::optional<std::wstring> earlier = options.folder ? std::nullopt : wizard::UsableEarlierFolder(found, log);
    install::InstallRequest request{options.folder.value_or(earlier.value_or(wizard::kDefaultFolder)),
                                    options.mode.value_or(found.Mode()),
                                    options.presence == Presence::VerySilent ? install::InstallerAudience::VerySilent
                                                                             : install::InstallerAudience::Silent};
    log.Write(L"Folder: " + support::QuotedText(request.folder) +
              (options.folder ? L" (from /dir)"
               : earlier      ? L" (the earlier installation's)"
                              : L" (the default)"));
    log.Write(std::wstring(L"Mode: ") + install::ModeName(request.mode) +
              (options.mode   ? L" (from /mode)"
               : found.folder ? L" (the earlier installation's)"
                              : L" (the default)"));
    return request;
}

}  // namespace

void UnattendedRun::Start(CommandLineOptions options, std::shared_ptr<const install::CarriedInstaller> installer) {
    options_ = std::move(options);
    window_.ShowPhase(wizard::PhaseText(Stage::Checking));
    run_.Check(std::move(installer));
}

void UnattendedRun::End(int exitCode, const std::wstring& outcome) {
    if (window_.Closed()) return;
    log_.Write(L"Outcome: " + outcome);
    exitCode_ = exitCode;
    window_.Finish();
}

void UnattendedRun::StageChanged(Stage from, Stage to) {
    switch (to) {
        case Stage::Ready:
            return run_.Start(ChooseFolderAndMode(options_, registry_, log_));
        case Stage::Stopping:
            window_.ShowPhase(wizard::PhaseText(to));
            // Remembered once the installation is under way, as "Instalar!"
            // does; a run refused before that leaves the earlier mode. As in
            // the wizard, a mode that cannot be remembered does not stop the
            // installation.
            return support::IgnoreFailures([&] { wizard::RememberMode(registry_, run_.Request().mode, log_); });
        case Stage::Writing:
        case Stage::Running:
            return window_.ShowPhase(wizard::PhaseText(to));
        case Stage::Done:
            return Installed();
        case Stage::Refused:
            return Refused();
        case Stage::Failed:
            return Failed(from);
        default:
            return;
    }
}

void UnattendedRun::Installed() {
    // A server no PC can reach is no success to report.
    if (run_.FirewallIncomplete()) {
        return End(support::exit_codes::kInstallFailure, L"installed, but a firewall entry was not added");
    }
    End(run_.ExitCode(), support::exit_codes::NeedsRestart(run_.ExitCode())
                             ? L"installed; Windows must restart to complete the installation"
                             : L"installed");
}

void UnattendedRun::Refused() {
    if (run_.WhyRefused() == install::Refusal::NoTemporaryFolder) {
        return End(support::exit_codes::kInstallFailure, L"nothing installed: no usable temporary folder");
    }
    // Only a folder the command line gave is a bad argument.
    End(options_.folder ? support::exit_codes::kBadArguments : support::exit_codes::kInstallFailure,
        L"nothing installed: the folder is too long");
}

void UnattendedRun::Failed(Stage from) {
    if (from == Stage::Checking) {
        return End(run_.ExitCode(), L"nothing installed: the carried installer is damaged");
    }
    if (run_.Error())
        return End(support::exit_codes::kInstallFailure, L"not installed: the installation could not go on");
    End(run_.ExitCode(), run_.InstallerResult() ? L"not installed: the installer failed"
                                                : L"not installed: the installer could not be started");
}

}  // namespace oru::app
