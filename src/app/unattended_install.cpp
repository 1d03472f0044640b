/*
 * Drives an install with nobody at the keyboard. Start keeps the options, shows the checking phase
 * and asks the InstallRun to check the carried installer. When the check is ready, a callback
 * picks the folder and mode, adds the installed version and the downgrade flag, and starts the
 * run. The run then reports through StageChanged, which logs versions, remembers the mode and
 * updates the window. It also reports through RunFailed, which maps each fault or refusal to an
 * exit code. Every path ends in End.
 */
#include "app/unattended_install.h"

#include "support/error_text.h"
#include "support/exit_codes.h"
#include "wizard/choices_memory.h"
#include "wizard/completion_marker.h"
#include "wizard/install_step.h"

namespace oru::app {
namespace {

using install::Stage;

// Failing to read the earlier choices is logged, not fatal; the run goes on with whatever found
// holds.
install::InstallRequest ChooseFolderAndMode(const CommandLineOptions& options, platform::Registry& registry,
                                            platform::Log& log) {
    wizard::RememberedChoices found;
    try {
        wizard::ReadRememberedChoices(registry, found);
    } catch (...) {
        log.Write(L"Could not read all of the earlier installation's choices: " +
                  support::ErrorText(std::current_exception()));
    }
    // UsableEarlierFolder runs only without /dir, so its checks and log lines are skipped when a
    // folder is given.
    const std::optional<std::wstring> earlier = options.folder ? std::nullopt : wizard::UsableEarlierFolder(found, log);
    // Folder: /dir, else a usable earlier folder, else kDefaultFolder; mode: /mode, else
    // found.Mode(). Each choice gets a label for the log. Presence VerySilent gives a very silent
    // installer; any other presence gives Silent.
    install::InstallRequest request =
        install::MakeInstallRequest(options.folder.value_or(earlier.value_or(wizard::kDefaultFolder)),
                                    options.folder ? L"from /dir"
                                    : earlier      ? L"the earlier installation's"
                                                   : L"the default",
                                    options.mode.value_or(found.Mode()),
                                    options.mode   ? L"from /mode"
                                    : found.folder ? L"the earlier installation's"
                                                   : L"the default",
                                    options.presence == Presence::VerySilent ? install::InstallerAudience::VerySilent
                                                                             : install::InstallerAudience::Silent,
                                    log);
    // The switches passed on are carried in the request; Refused also checks
    // options_.installerSwitches to decide whether a too-long folder is the command line's fault.
    request.installerSwitches = InstallerSwitchTexts(options);
    return request;
}

}  // namespace

void UnattendedRun::Start(CommandLineOptions options, std::shared_ptr<const install::CarriedInstaller> installer) {
    // Kept as a member because the check callback runs later and reads it through this, so this
    // object must outlive the check.
    options_ = std::move(options);
    window_.ShowPhase(wizard::PhaseText(Stage::Checking));
    // Started once the run is Ready and has said so, never from inside
    // StageChanged.
    run_.Check(std::move(installer), [this] {
        // Reads the registry only once the check is ready, so a damaged installer never touches
        // the earlier choices.
        install::InstallRequest request = ChooseFolderAndMode(options_, registry_, log_);
        request.installedVersion = wizard::InstalledVersion(registry_, log_);
        request.allowDowngrade = options_.allowDowngrade;
        run_.Start(std::move(request));
    });
}

// Once the window is closed, later calls return at once, so the first outcome and exit code stand,
// e.g. RunFailed after End has already run.
void UnattendedRun::End(int exitCode, const std::wstring& outcome) {
    if (window_.Closed()) return;
    log_.Write(L"Outcome: " + outcome);
    exitCode_ = exitCode;
    window_.Finish();
}

// Only the stage entered matters. Checking and Ready need nothing here, since the follow-on to
// Ready is the Check callback.
void UnattendedRun::StageChanged(Stage, Stage to) {
    switch (to) {
        case Stage::Checking:
        case Stage::Ready:
            return;
        case Stage::Registering:
            return wizard::LogInstalledVersion(registry_, wizard::AroundInstaller::After, log_);
        case Stage::Stopping:
            window_.ShowPhase(wizard::PhaseText(to));
            // The mode is recorded on entering Stopping, so it is remembered even if a later stage
            // fails.
            return wizard::RememberRunMode(registry_, run_.Request().mode, log_);
        case Stage::Writing:
            return window_.ShowPhase(wizard::PhaseText(to));
        case Stage::Running:
            // Clearing the completed mark before the installer runs means an installer that stops
            // part way leaves no completion mark; Installed sets it again at Done.
            wizard::LogInstalledVersion(registry_, wizard::AroundInstaller::Before, log_);
            wizard::ForgetSetupCompleted(registry_, log_);
            return window_.ShowPhase(wizard::PhaseText(to));
        case Stage::Done:
            return Installed();
        case Stage::Refused:
        case Stage::Failed:
            return;  // told through RunFailed
    }
}

void UnattendedRun::Installed() {
    // A server no PC can reach is no success to report.
    if (run_.FirewallIncomplete()) {
        return End(support::exit_codes::kInstallFailure, L"installed, but a firewall entry was not added");
    }
    wizard::MarkSetupCompleted(registry_, run_.CarriedVersion(), log_);
    // NeedsRestart picks only the wording; the run's own code is kept, e.g. 3010 stays 3010.
    End(run_.ExitCode(), support::exit_codes::NeedsRestart(run_.ExitCode())
                             ? L"installed; Windows must restart to complete the installation"
                             : L"installed");
}

void UnattendedRun::RunFailed(const install::Failure& failure) {
    // When the installer itself was running, the version is logged again, so the log shows what it
    // left behind.
    if (failure.step == Stage::Running) wizard::LogInstalledVersion(registry_, wizard::AroundInstaller::After, log_);
    switch (failure.fault) {
        case install::Fault::Refused:
            return Refused(failure.refusal);
        case install::Fault::DamagedInstaller:
            // Damaged, not-started and failed installers pass run_.ExitCode() through;
            // DestinationNotMade and StepFailed become kInstallFailure.
            return End(run_.ExitCode(), L"nothing installed: the carried installer is damaged");
        case install::Fault::DestinationNotMade:
        case install::Fault::StepFailed:
            return End(support::exit_codes::kInstallFailure, L"not installed: the installation could not go on");
        case install::Fault::InstallerNotStarted:
            return End(run_.ExitCode(), L"not installed: the installer could not be started");
        case install::Fault::InstallerFailed:
            return End(run_.ExitCode(), L"not installed: the installer failed");
    }
}

// A too-long folder is a bad argument if switches were passed on or /dir gave the folder. A
// remembered or default folder gives kInstallFailure instead, since the command line gave nothing
// too long.
void UnattendedRun::Refused(install::Refusal why) {
    switch (why) {
        case install::Refusal::NoTemporaryFolder:
            return End(support::exit_codes::kInstallFailure, L"nothing installed: no usable temporary folder");
        case install::Refusal::FolderTooLong:
            // Only what the command line gave is a bad argument.
            if (!options_.installerSwitches.empty()) {
                return End(support::exit_codes::kBadArguments,
                           L"nothing installed: the folder and the switches passed on are too long");
            }
            return End(options_.folder ? support::exit_codes::kBadArguments : support::exit_codes::kInstallFailure,
                       L"nothing installed: the folder is too long");
        case install::Refusal::DriveNotFound:
            return End(support::exit_codes::kDriveNotFound,
                       L"nothing installed: the folder's drive or share is not there on this PC");
        case install::Refusal::EarlierInstallerRunning:
            return End(support::exit_codes::kAlreadyRunning,
                       L"nothing installed: an earlier run's installer is still running");
        case install::Refusal::NewerVersionInstalled:
            // The run's own exit code is passed on; /? describes the downgrade refusal under its
            // code.
            return End(run_.ExitCode(), L"nothing installed: a newer version is installed");
    }
}

}  // namespace oru::app
