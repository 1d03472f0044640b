#include "wizard/install_step.h"

#include <optional>
#include <utility>

#include "install/prepare_destination.h"
#include "support/error_text.h"
#include "support/exit_codes.h"
#include "support/quoted_text.h"
#include "support/utf8_text.h"
#include "wizard/frm_pri.h"

namespace oru::wizard {
namespace {

using install::Stage;

// The wizard back in the user's hands on the terms page, after a refusal or
// a failed write.
void ReturnToTermsPage(TFrmPri& form) {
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
    if (!succeeded) form.Close();
    form.Services().screen.SetCursor(ui::Cursor::Default);
    form.SetCursor(ui::Cursor::Default);
    form.Paginas.SetEnabled(true);
    form.btnAvancar.SetEnabled(true);
    form.Paginas.SetActivePageIndex(form.Paginas.ActivePageIndex() + 1);
    form.btnCancelar.SetEnabled(false);
    form.btnAvancar.SetFocus();
}

// The user's text for a destination that could not be made; nothing for another error.
std::optional<std::wstring> UnmadeDestination(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const install::DestinationFolderError& unmade) {
        return DestinationNotMadeMessage(unmade.Folder(), support::Utf8ToWide(unmade.Reason()));
    } catch (...) {
        return std::nullopt;
    }
}

}  // namespace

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
        default:
            return L"";
    }
}

void InstallStepPresenter::CheckInstaller(TFrmPri& form, std::shared_ptr<const install::CarriedInstaller> installer) {
    form_ = &form;
    run_.Check(std::move(installer));
}

void InstallStepPresenter::Run(TFrmPri& form) {
    form_ = &form;
    const install::InstallRequest request{form.edPasta.Text(), ModeOf(form.rbRede.Checked(), form.cbServ.Checked())};
    log_.Write(L"Folder: " + support::QuotedText(request.folder) + L" (chosen on the wizard)");
    log_.Write(std::wstring(L"Mode: ") + install::ModeName(request.mode) + L" (chosen on the wizard)");
    run_.Start(request);
}

int InstallStepPresenter::WizardExitCode() {
    const bool installerRan = run_.InstallerResult().has_value();
    if (run_.CurrentStage() == Stage::Done || installerRan || run_.ExitCode() != support::exit_codes::kSuccess) {
        return run_.ExitCode();
    }
    LogOutcome(L"nothing installed: the wizard was left before installing");
    return support::exit_codes::kUserExit;
}

void InstallStepPresenter::LogOutcome(const std::wstring& outcome) {
    if (std::exchange(outcomeLogged_, true)) return;
    log_.Write(L"Outcome: " + outcome);
}

void InstallStepPresenter::ShowFailure(const std::wstring& text) {
    const std::wstring where = log_.Path();
    form_->Services().messages.ShowMessage(where.empty() ? text : text + L"\n\n" + kLogIsInText + where);
}

void InstallStepPresenter::StageChanged(Stage from, Stage to) {
    TFrmPri& form = *form_;
    switch (to) {
        case Stage::Writing: {
            const install::RunState& stopped = run_.Stopped();
            if (stopped.OtherProgramStopped || stopped.ServerStopped) form.cbExec1.SetVisible(false);
            form.Timer2.SetEnabled(false);
            form.ShowInstallPhase(PhaseText(to));
            return;
        }
        case Stage::Stopping:
        case Stage::Running:
            return form.ShowInstallPhase(PhaseText(to));
        case Stage::Registering:
            ShowInstallerEnded(form, true);
            if (support::exit_codes::NeedsRestart(run_.ExitCode())) form.AskForRestart();
            return;
        case Stage::Done:
            return LogOutcome(run_.FirewallIncomplete() ? L"installed, but a firewall entry was not added"
                              : support::exit_codes::NeedsRestart(run_.ExitCode())
                                  ? L"installed; Windows must restart to complete the installation"
                                  : L"installed");
        case Stage::Refused:
            ReturnToTermsPage(form);
            return form.Services().messages.ShowMessage(run_.WhyRefused() == install::Refusal::FolderTooLong
                                                            ? kFolderTooLongMessage
                                                            : kNoTemporaryFolderMessage);
        case Stage::Failed:
            break;
        default:
            return;
    }
    if (from == Stage::Checking) {
        LogOutcome(L"nothing installed: the carried installer is damaged");
        ShowFailure(std::wstring(kDamagedProgramMessage) + L"\n\n(" + support::ErrorText(run_.Error()) + L")");
        form.Close();
        return;
    }
    if (!run_.Error()) {
        form.EndInstallPhases();
        if (!run_.InstallerResult()) {
            LogOutcome(L"not installed: the installer could not be started");
            ShowFailure(kInstallerNotStartedMessage);
        } else {
            LogOutcome(L"not installed: the installer failed");
        }
        return ShowInstallerEnded(form, false);
    }
    // A failed stop leaves Timer2 armed, as when the step ran in the tick:
    // the next tick tries again. After a failed write the wizard must not
    // stay frozen behind the error, whose text reaches the user through the
    // default handler, or here when it is the destination that could not be
    // made.
    if (from == Stage::Writing) {
        ReturnToTermsPage(form);
        if (const auto unmade = UnmadeDestination(run_.Error())) return ShowFailure(*unmade);
    } else {
        form.EndInstallPhases();
    }
    std::rethrow_exception(run_.Error());
}

}  // namespace oru::wizard
