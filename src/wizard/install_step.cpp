/*
 * Shows an install::InstallRun on the wizard window. CheckInstaller and Run each store the form,
 * then hand work to run_, which was built with this object as its observer and reports back
 * through StageChanged and RunFailed. StageChanged moves the bottom bar through the phases and
 * keeps registry records around the installer: the run mode, the installed version before and
 * after, and the setup-completed mark. RunFailed either gives the wizard back on the page where
 * the step began, or closes it once the user has been told. Every callback uses form_, so
 * CheckInstaller or Run must come first; LogOutcome writes only the first outcome it is given, and
 * WizardExitCode relies on that.
 */
#include "wizard/install_step.h"

#include <utility>

#include "support/exit_codes.h"
#include "wizard/choices_memory.h"
#include "wizard/completion_marker.h"
#include "wizard/frm_pri.h"

namespace oru::wizard {
namespace {

using install::Fault;
using install::Stage;

// Passed twice to MakeInstallRequest, once after the folder and once after the mode.
constexpr const wchar_t* kChosenOnTheWizard = L"chosen on the wizard";

// The wizard back in the user's hands on the terms page, after a refusal or
// a failed step.
void ReturnToTermsPage(TFrmPri& form) {
    // Ends the phases first, so the install no longer counts as running and the window can be used
    // again. Timer2 is stopped because its tick is what starts the step. The active page is not
    // changed: the user stays where the step began and can press Next again.
    form.EndInstallPhases();
    form.Timer2.SetEnabled(false);
    form.Services().screen.SetCursor(ui::Cursor::Default);
    form.SetCursor(ui::Cursor::Default);
    form.Paginas.SetCursor(ui::Cursor::Default);
    form.tsInstalar.SetCursor(ui::Cursor::Default);
    form.Paginas.SetEnabled(true);
    form.btnAvancar.SetEnabled(true);
    form.btnVoltar.SetEnabled(true);
    form.btnAvancar.SetFocus();
}

// The installer has ended: the finished page, behind which a failed one
// closes the wizard.
void ShowInstallerEnded(TFrmPri& form, bool succeeded) {
    form.EndInstallPhases();
    // EndInstallPhases has already run, so the window no longer counts as busy when Close is
    // asked. The lines that follow still run after the close request, so the page advances in both
    // cases.
    if (!succeeded) form.Close();
    form.Services().screen.SetCursor(ui::Cursor::Default);
    form.SetCursor(ui::Cursor::Default);
    form.Paginas.SetEnabled(true);
    form.btnAvancar.SetEnabled(true);
    // One page on: from the install page, where the step ran, to the finished page. Cancel is
    // disabled because nothing is left to cancel.
    form.Paginas.SetActivePageIndex(form.Paginas.ActivePageIndex() + 1);
    form.btnCancelar.SetEnabled(false);
    form.btnAvancar.SetFocus();
}

// Two refusals carry data into their text: DriveNotFound names the refused folder, and
// NewerVersionInstalled names both the installed and the carried version. A value outside these
// cases gives an empty message.
std::wstring RefusalMessage(const install::Failure& refused) {
    switch (refused.refusal) {
        case install::Refusal::FolderTooLong:
            return kFolderTooLongMessage;
        case install::Refusal::NoTemporaryFolder:
            return kNoTemporaryFolderMessage;
        case install::Refusal::DriveNotFound:
            return RootNotFoundMessage(refused.folder);
        case install::Refusal::EarlierInstallerRunning:
            return kEarlierInstallerRunningMessage;
        case install::Refusal::NewerVersionInstalled:
            return NewerVersionMessage(refused.installedVersion, refused.carriedVersion);
    }
    return L"";
}

// A failed step in the user's words: the log's English detail only inside
// a sentence of theirs, where no better words are known.
std::wstring StepFailedText(const install::Failure& failure) {
    // The most specific text wins: a known fault in the installer's file, then a named file with
    // the system's reason, and only then the raw detail.
    if (failure.fileFault) return InstallerFileMessage(failure.file, *failure.fileFault);
    if (!failure.file.empty()) return FileNotCreatedMessage(failure.file, failure.reason);
    return StepFailedMessage(failure.detail);
}

}  // namespace

// Only the four stages that show a moving phase have text; every other stage gives an empty
// string.
const wchar_t* PhaseText(Stage stage) {
    switch (stage) {
        case Stage::Checking:
            return kCheckingPhase;
        case Stage::Stopping:
            return kClosingPhase;
        case Stage::Writing:
            return kPreparingPhase;
        case Stage::Running:
            return kInstallingPhase;
        case Stage::Ready:
        case Stage::Registering:
        case Stage::Done:
        case Stage::Refused:
        case Stage::Failed:
            return L"";
    }
    return L"";
}

// The form is stored before the check starts, because the check reports from the background
// through RunFailed, which needs form_.
void InstallStepPresenter::CheckInstaller(TFrmPri& form, std::shared_ptr<const install::CarriedInstaller> installer) {
    form_ = &form;
    run_.Check(std::move(installer));
}

// The mode comes from the two controls together (network radio, server box), and the installed
// version is read from the registry now, when the user presses install, not when the wizard
// opened.
void InstallStepPresenter::Run(TFrmPri& form) {
    form_ = &form;
    install::InstallRequest request = install::MakeInstallRequest(
        form.edPasta.Text(), kChosenOnTheWizard, ModeOf(form.rbRede.Checked(), form.cbServ.Checked()),
        kChosenOnTheWizard, install::InstallerAudience::Wizard, log_);
    request.installerSwitches = installerSwitches_;
    request.installedVersion = InstalledVersion(form.Services().registry, log_);
    request.allowDowngrade = allowDowngrade_;
    run_.Start(std::move(request));
}

// An early exit, with the wizard closed before the installer ran and with no error, becomes the
// cancel code. For example, closing on the destination page leaves the stage short of Done, no
// installer result and a success code, so the result is kUserExit and that outcome is logged. Any
// other case returns the run's own code.
int InstallStepPresenter::WizardExitCode() {
    const bool installerRan = run_.InstallerResult().has_value();
    if (run_.CurrentStage() == Stage::Done || installerRan || run_.ExitCode() != support::exit_codes::kSuccess) {
        return run_.ExitCode();
    }
    LogOutcome(L"nothing installed: the wizard was left before installing");
    return support::exit_codes::kUserExit;
}

void InstallStepPresenter::LogOutcome(const std::wstring& outcome) {
    // std::exchange gives back the old flag and sets it, so only the first call writes. An outcome
    // logged by RunFailed is therefore not replaced by WizardExitCode's later "left before
    // installing".
    if (std::exchange(outcomeLogged_, true)) return;
    log_.Write(L"Outcome: " + outcome);
}

void InstallStepPresenter::ShowFailure(const std::wstring& text) {
    // When the log has a path, it is appended after a blank line so the user can find the details;
    // with no path, the message is shown alone.
    const std::wstring where = log_.Path();
    form_->Services().messages.ShowMessage(ui::MessageKind::Error,
                                           where.empty() ? text : text + L"\n\n" + kLogIsInText + where);
}

// Checking and Ready change nothing on screen. The bar first appears at Stopping, and the run's
// mode is stored in the registry at that point.
void InstallStepPresenter::StageChanged(Stage, Stage to) {
    TFrmPri& form = *form_;
    switch (to) {
        case Stage::Checking:
        case Stage::Ready:
            return;
        case Stage::Stopping:
            form.ShowInstallPhase(PhaseText(to));
            return RememberRunMode(form.Services().registry, run_.Request().mode, log_);
        case Stage::Writing: {
            const install::RunState& stopped = run_.Stopped();
            // The check box is hidden only when the run stopped another program or the server.
            if (stopped.OtherProgramStopped || stopped.ServerStopped) form.cbExec1.SetVisible(false);
            form.Timer2.SetEnabled(false);
            form.ShowInstallPhase(PhaseText(to));
            return;
        }
        case Stage::Running:
            LogInstalledVersion(form.Services().registry, AroundInstaller::Before, log_);
            // The completion mark is cleared before the installer runs and set again only at Done.
            // A run that fails or is cut short part-way leaves no mark.
            ForgetSetupCompleted(form.Services().registry, log_);
            return form.ShowInstallPhase(PhaseText(to));
        case Stage::Registering:
            LogInstalledVersion(form.Services().registry, AroundInstaller::After, log_);
            ShowInstallerEnded(form, true);
            if (support::exit_codes::NeedsRestart(run_.ExitCode())) form.AskForRestart();
            return;
        case Stage::Done:
            // The mark is written only when every firewall entry was added. The logged outcome is
            // chosen in order: the firewall problem first, then a needed restart, and otherwise a
            // plain install.
            if (!run_.FirewallIncomplete()) MarkSetupCompleted(form.Services().registry, run_.CarriedVersion(), log_);
            return LogOutcome(run_.FirewallIncomplete() ? L"installed, but a firewall entry was not added"
                              : support::exit_codes::NeedsRestart(run_.ExitCode())
                                  ? L"installed; Windows must restart to complete the installation"
                                  : L"installed");
        case Stage::Refused:
        case Stage::Failed:
            return;  // told through RunFailed
    }
}

void InstallStepPresenter::RunFailed(const install::Failure& failure) {
    TFrmPri& form = *form_;
    // A failure during Running still logs the version after the installer, so the log shows both
    // sides of it.
    if (failure.step == Stage::Running) LogInstalledVersion(form.Services().registry, AroundInstaller::After, log_);
    switch (failure.fault) {
        case Fault::Refused:
            ReturnToTermsPage(form);
            if (failure.refusal != install::Refusal::NewerVersionInstalled) return ShowFailure(RefusalMessage(failure));
            // No other choice on the wizard can help: it ends with the run's code.
            LogOutcome(L"nothing installed: a newer version is installed");
            ShowFailure(RefusalMessage(failure));
            form.Close();
            return;
        case Fault::DamagedInstaller:
            LogOutcome(L"nothing installed: the carried installer is damaged");
            ShowFailure(std::wstring(kDamagedProgramMessage) + L"\n\n(" + failure.detail + L")");
            form.Close();
            return;
        // Nothing of the installer's own has run: the wizard goes back to
        // the user, who may try again or choose another folder.
        case Fault::DestinationNotMade:
            ReturnToTermsPage(form);
            return ShowFailure(DestinationNotMadeMessage(failure.folder, failure.reason));
        case Fault::StepFailed:
            ReturnToTermsPage(form);
            return ShowFailure(StepFailedText(failure));
        // Told before the window closes: the program's exit code alone
        // would leave the user with a wizard that vanished.
        case Fault::InstallerNotStarted:
            form.EndInstallPhases();
            LogOutcome(L"not installed: the installer could not be started");
            ShowFailure(failure.launchError ? InstallerNotStartedMessage(*failure.launchError)
                                            : std::wstring(kInstallerNotStartedMessage));
            return ShowInstallerEnded(form, false);
        case Fault::InstallerFailed:
            form.EndInstallPhases();
            LogOutcome(L"not installed: the installer failed");
            // The installer's own exit code when it is known; otherwise the run's code.
            ShowFailure(InstallerFailedMessage(failure.installerExitCode.value_or(run_.ExitCode())));
            return ShowInstallerEnded(form, false);
    }
}

}  // namespace oru::wizard
