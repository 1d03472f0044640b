#include "install/install_step.h"

#include <memory>

#include "install/firewall.h"
#include "install/install_command.h"
#include "support/exit_codes.h"
#include "support/ignore_failures.h"
#include "wizard/frm_pri.h"

namespace oru::install {
namespace {

constexpr std::uint16_t kShowNormal = 1;  // SW_SHOWNORMAL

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

void RegisterFirewallEntries(wizard::TFrmPri& form, bool server, platform::Automation& automation) {
    IgnoreFailures([&] {
        if (server) addApplicationToFirewall(L"Oru Servidor", form.fullexe(wizard::ProgramKind::Server), automation);
        addApplicationToFirewall(L"Oru Admin", form.fullexe(wizard::ProgramKind::Admin), automation);
    });
}

// The installer written for this run, between the phases that use it.
using SharedInstaller = std::shared_ptr<std::unique_ptr<ExtractedInstaller>>;

struct Run {
    wizard::TFrmPri& form;
    RunState& state;
    InstallServices& services;
    bool server;
    std::wstring folder;
    std::wstring commandLine;
};

void Finish(const Run& run, std::optional<std::int32_t> result) {
    wizard::TFrmPri& form = run.form;
    form.EndInstallPhases();
    if (result != 0) {
        run.state.ExitCode = result ? *result : exit_codes::kInstallerNotStarted;
        if (!result) form.Services().messages.ShowMessage(kInstallerNotStartedMessage);
        form.Close();
    }

    form.Services().screen.SetCursor(ui::Cursor::Default);
    form.SetCursor(ui::Cursor::Default);
    form.Paginas.SetEnabled(true);
    form.btnAvancar.SetEnabled(true);
    form.Paginas.SetActivePageIndex(form.Paginas.ActivePageIndex() + 1);
    form.btnCancelar.SetEnabled(false);
    RegisterFirewallEntries(form, run.server, run.services.automation);
}

void RunInstaller(const Run& run, const SharedInstaller& file) {
    run.form.ShowInstallPhase(wizard::kInstallingPhase);
    auto result = std::make_shared<std::optional<std::int32_t>>();
    run.services.background.Run(
        [file, result, commandLine = run.commandLine] {
            *result = (*file)->RunAndWait(commandLine, kShowNormal, true);
            file->reset();
        },
        [run, result](std::exception_ptr error) {
            if (error) {
                run.form.EndInstallPhases();
                std::rethrow_exception(error);
            }
            Finish(run, *result);
        });
}

void WriteInstaller(const Run& run) {
    run.form.ShowInstallPhase(wizard::kPreparingPhase);
    auto file = std::make_shared<std::unique_ptr<ExtractedInstaller>>();
    run.services.background.Run(
        [file, &host = run.services.host, folder = run.folder,
         bytes = run.form.genList.Items(0).Data().Bytes()] { *file = host.Extract(folder, kInstallerFileName, bytes); },
        [run, file](std::exception_ptr error) {
            if (error) {
                // The error's text reaches the user through the default
                // handler; the wizard must not stay frozen behind it.
                ReturnToTermsPage(run.form);
                std::rethrow_exception(error);
            }
            RunInstaller(run, file);
        });
}

}  // namespace

void RunInstallStep(wizard::TFrmPri& form, RunState& state, InstallServices& services) {
    const bool server = form.IsServerMachine();
    const std::wstring typeOption = SetupTypeOption(form.rbRede.Checked() && !form.cbServ.Checked());
    const std::optional<std::wstring> parent = services.host.PrivateFolderParent();
    // Without a folder of its own the installer would land wherever the
    // current drive's root is, perhaps a share or a stick.
    if (!parent) {
        ReturnToTermsPage(form);
        form.Services().messages.ShowMessage(kNoTemporaryFolderMessage);
        return;
    }
    const std::wstring folder = PrivateFolderPath(*parent, services.host.UniqueNumber());
    const std::wstring installer = folder + L"\\" + kInstallerFileName;
    const std::wstring commandLine = InstallCommandLine(installer, form.edPasta.Text(), typeOption);
    // Refused before anything is stopped or written: the system could not take it.
    if (commandLine.size() > kMaxCommandLine) {
        ReturnToTermsPage(form);
        form.Services().messages.ShowMessage(kFolderTooLongMessage);
        return;
    }

    const Run run{form, state, services, server, folder, commandLine};
    form.ShowInstallPhase(wizard::kClosingPhase);
    services.background.Run(
        [&state, &stop = services.stop, server] {
            StopRunningProgram(L"OruAdmin.exe", state, stop);
            if (server) StopRunningProgram(L"OruServ.exe", state, stop);
        },
        [run](std::exception_ptr error) {
            if (error) {
                // As when the step ran in the tick: Timer2 stays armed and
                // the next tick tries again.
                run.form.EndInstallPhases();
                std::rethrow_exception(error);
            }
            if (run.state.OtherProgramStopped || run.state.ServerStopped) run.form.cbExec1.SetVisible(false);
            run.form.Timer2.SetEnabled(false);
            WriteInstaller(run);
        });
}

}  // namespace oru::install
