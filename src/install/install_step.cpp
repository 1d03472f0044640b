#include "install/install_step.h"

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

    StopRunningProgram(L"OruAdmin.exe", state, services.stop);
    if (server) StopRunningProgram(L"OruServ.exe", state, services.stop);
    if (state.OtherProgramStopped || state.ServerStopped) form.cbExec1.SetVisible(false);
    form.Timer2.SetEnabled(false);

    std::unique_ptr<ExtractedInstaller> file;
    try {
        file = services.host.Extract(folder, kInstallerFileName, form.genList.Items(0).Data().Bytes());
    } catch (...) {
        // The error's text reaches the user through the default handler; the
        // wizard must not stay frozen behind it.
        ReturnToTermsPage(form);
        throw;
    }
    const std::optional<std::int32_t> result = file->RunAndWait(commandLine, kShowNormal, true);
    file.reset();
    if (result != 0) {
        state.ExitCode = result ? *result : exit_codes::kInstallerNotStarted;
        if (!result) form.Services().messages.ShowMessage(kInstallerNotStartedMessage);
        form.Close();
    }

    form.Services().screen.SetCursor(ui::Cursor::Default);
    form.SetCursor(ui::Cursor::Default);
    form.Paginas.SetEnabled(true);
    form.btnAvancar.SetEnabled(true);
    form.Paginas.SetActivePageIndex(form.Paginas.ActivePageIndex() + 1);
    form.btnCancelar.SetEnabled(false);
    RegisterFirewallEntries(form, server, services.automation);
}

}  // namespace oru::install
