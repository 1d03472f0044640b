#include "install/install_step.h"

#include "wizard/frm_pri.h"

namespace oru::install {
namespace {

// The wizard back in the user's hands on the terms page, after a refusal or
// a failed write.
void ReturnToTermsPage(wizard::TFrmPri& form) {
    form.EndInstallPhases();
    form.Timer2.SetEnabled(false);
    form.Services().screen.SetCursor(ui::Cursor::Default);
    form.SetCursor(ui::Cursor::Default);
    form.Paginas.SetCursor(ui::Cursor::Default);
    form.tsInstalar.SetCursor(ui::Cursor::Default);
    form.Paginas.SetEnabled(true);
    form.btnAvancar.SetEnabled(true);
    form.btnVoltar.SetEnabled(true);
}

class WizardObserver final : public InstallObserver {
public:
    WizardObserver(wizard::TFrmPri& form, RunState& state) : form_(form), state_(state) {}

    void Refused(Refusal why) override {
        ReturnToTermsPage(form_);
        form_.Services().messages.ShowMessage(why == Refusal::FolderTooLong ? kFolderTooLongMessage
                                                                             : kNoTemporaryFolderMessage);
    }

    void StageStarted(Stage stage) override { form_.ShowInstallPhase(PhaseText(stage)); }

    void ProgramsStopped() override {
        if (state_.OtherProgramStopped || state_.ServerStopped) form_.cbExec1.SetVisible(false);
        form_.Timer2.SetEnabled(false);
    }

    void StageFailed(Stage stage, std::exception_ptr error) override {
        // A failed stop leaves Timer2 armed, as when the step ran in the
        // tick: the next tick tries again. After a failed write the wizard
        // must not stay frozen behind the error, whose text reaches the user
        // through the default handler.
        if (stage == Stage::Writing) {
            ReturnToTermsPage(form_);
        } else {
            form_.EndInstallPhases();
        }
        std::rethrow_exception(error);
    }

    void InstallerEnded(std::optional<std::int32_t> exitCode) override {
        form_.EndInstallPhases();
        if (exitCode != 0) {
            if (!exitCode) form_.Services().messages.ShowMessage(kInstallerNotStartedMessage);
            form_.Close();
        }
        form_.Services().screen.SetCursor(ui::Cursor::Default);
        form_.SetCursor(ui::Cursor::Default);
        form_.Paginas.SetEnabled(true);
        form_.btnAvancar.SetEnabled(true);
        form_.Paginas.SetActivePageIndex(form_.Paginas.ActivePageIndex() + 1);
        form_.btnCancelar.SetEnabled(false);
    }

    void Completed() override {}

private:
    wizard::TFrmPri& form_;
    RunState& state_;
};

}  // namespace

const wchar_t* PhaseText(Stage stage) {
    switch (stage) {
        case Stage::Stopping:
            return wizard::kClosingPhase;
        case Stage::Writing:
            return wizard::kPreparingPhase;
        case Stage::Running:
            return wizard::kInstallingPhase;
    }
    return L"";
}

void RunInstallStep(wizard::TFrmPri& form, RunState& state, InstallServices& services) {
    InstallRequest request{form.edPasta.Text(), form.IsServerMachine(), form.rbRede.Checked() && !form.cbServ.Checked(),
                           form.genList.Items(0).Data().Bytes()};
    RunInstallSequence(std::move(request), std::make_shared<WizardObserver>(form, state), state, services);
}

}  // namespace oru::install
