#include "wizard/install_step.h"

#include "support/error_text.h"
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
void ShowInstallerEnded(TFrmPri& form, std::optional<std::int32_t> exitCode) {
    form.EndInstallPhases();
    if (exitCode != 0) {
        if (!exitCode) form.Services().messages.ShowMessage(kInstallerNotStartedMessage);
        form.Close();
    }
    form.Services().screen.SetCursor(ui::Cursor::Default);
    form.SetCursor(ui::Cursor::Default);
    form.Paginas.SetEnabled(true);
    form.btnAvancar.SetEnabled(true);
    form.Paginas.SetActivePageIndex(form.Paginas.ActivePageIndex() + 1);
    form.btnCancelar.SetEnabled(false);
    form.btnAvancar.SetFocus();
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

void InstallStepPresenter::CheckInstaller(TFrmPri& form, install::InstallerLoader load) {
    form_ = &form;
    run_.Check(std::move(load));
}

void InstallStepPresenter::Run(TFrmPri& form) {
    form_ = &form;
    run_.Start({form.edPasta.Text(), ModeOf(form.rbRede.Checked(), form.cbServ.Checked())});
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
            return ShowInstallerEnded(form, 0);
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
        form.Services().messages.ShowMessage(std::wstring(kDamagedProgramMessage) + L"\n\n(" +
                                             support::ErrorText(run_.Error()) + L")");
        form.Close();
        return;
    }
    if (!run_.Error()) return ShowInstallerEnded(form, run_.InstallerResult());
    // A failed stop leaves Timer2 armed, as when the step ran in the tick:
    // the next tick tries again. After a failed write the wizard must not
    // stay frozen behind the error, whose text reaches the user through the
    // default handler.
    if (from == Stage::Writing) {
        ReturnToTermsPage(form);
    } else {
        form.EndInstallPhases();
    }
    std::rethrow_exception(run_.Error());
}

}  // namespace oru::wizard
