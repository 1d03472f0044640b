#include <windows.h>

#include "app/win32/embedded_installer.h"
#include "app/win32/runs.h"
#include "app/win32/system_install_services.h"
#include "platform/win32/win32_registry.h"
#include "ui/win32/win32_ui.h"
#include "wizard/frm_pri.h"
#include "wizard/install_step.h"

namespace oru::app {
namespace {

class SystemSound final : public platform::Sound {
public:
    void DefaultBeep() override { MessageBeep(MB_OK); }
};

}  // namespace

int RunWizard(HINSTANCE instance, const CommandLineOptions& options, platform::Log& log,
              wizard::ProductStarter& starter, const std::wstring& installerVersion) {
    ui::Screen screen;
    ui::win32::Win32Ui ui(instance, screen, wizard::kApplicationTitle);
    SystemSound sound;
    platform::win32::Win32Registry registry;
    SystemInstallServices system(ui, log);
    wizard::InstallStepPresenter installStep(system.Services(), options.allowDowngrade);
    wizard::TFrmPri form({screen, ui, sound, starter, registry, system.Folders(), ui, installStep, log},
                         installerVersion);
    form.FormCreate();
    ChooseOnWizard(options, form);
    installStep.PassOn(InstallerSwitchTexts(options));
    ui.Show(form, {&form.Timer1, &form.Timer2});
    // The window first: started earlier, the check slows the making of the
    // window (under Wine, by some 30-50 ms). A damaged installer is reported
    // over the window before anything is installed.
    installStep.CheckInstaller(form, std::make_shared<EmbeddedInstaller>(instance));
    ui.RunUntilClosed(form);
    system.Join();
    return installStep.WizardExitCode();
}

}  // namespace oru::app
