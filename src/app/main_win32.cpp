// The program entry and composition root: decides between running the
// wizard, relaunching elevated and refusing, then builds the real services
// and hands them to the wizard.
#include <windows.h>

#include <objbase.h>

#include "app/elevation_utils.h"
#include "app/embedded_payload.h"
#include "app/payload_check.h"
#include "app/startup.h"
#include "install/install_step.h"
#include "install/win32/thread_runner.h"
#include "install/win32/win32_installer_host.h"
#include "platform/win32/com_automation.h"
#include "platform/win32/win32_folders.h"
#include "platform/win32/win32_processes.h"
#include "platform/win32/win32_registry.h"
#include "ui/win32/win32_ui.h"
#include "wizard/frm_pri.h"

namespace {

using namespace oru;

class SystemElevationChecks final : public app::ElevationChecks {
public:
    bool IsUacActive() override { return app::ElevationUtils::IsUacActive(); }
    bool IsProcessElevated() override { return app::ElevationUtils::IsProcessElevated(); }
};

class ShellLauncher final : public wizard::ElevatedLauncher {
public:
    bool RunAsAdmin(const std::wstring& path, const std::wstring& parameters) override {
        return app::ElevationUtils::RunAsAdmin(nullptr, path, parameters);
    }
};

class SystemSound final : public platform::Sound {
public:
    void DefaultBeep() override { MessageBeep(MB_OK); }
};

// A setup program is often started from a downloads folder, where a planted
// DLL would otherwise be loaded before the system's own.
void LoadDllsFromSystemFolderOnly() {
    using SetDefaultDllDirectoriesFn = BOOL(WINAPI*)(DWORD);
    if (HMODULE kernel32 = GetModuleHandleW(L"kernel32.dll")) {
        if (auto set = reinterpret_cast<SetDefaultDllDirectoriesFn>(
                reinterpret_cast<void*>(GetProcAddress(kernel32, "SetDefaultDllDirectories")))) {
            set(LOAD_LIBRARY_SEARCH_SYSTEM32);
        }
    }
}

// The install step with the real system behind it.
class SystemInstallStep final : public wizard::InstallStep {
public:
    SystemInstallStep(install::RunState& state, ui::UiThread& ui) : state_(state), background_(ui) {}
    void Run(wizard::TFrmPri& form) override { install::RunInstallStep(form, state_, services_); }
    // The loop can end from outside (WM_QUIT) while a worker still uses the
    // form's installer bytes or the services below: waited for first.
    void Join() { background_.Join(); }

private:
    install::RunState& state_;
    platform::win32::Win32ProcessTable processes_;
    platform::win32::Win32WindowMessages windows_;
    platform::win32::Win32Sleeper sleeper_;
    platform::win32::ComAutomation automation_;
    install::win32::Win32InstallerHost host_{app::ElevationUtils::IsProcessElevated()};
    install::StopServices stop_{processes_, windows_, sleeper_};
    install::win32::ThreadRunner background_;
    install::InstallServices services_{stop_, automation_, host_, background_};
};

// Runs the wizard; returns the program's exit code.
int RunWizard(HINSTANCE instance) {
    ui::Screen screen;
    ui::win32::Win32Ui ui(instance, screen, wizard::kApplicationTitle);
    SystemSound sound;
    ShellLauncher launcher;
    platform::win32::Win32Registry registry;
    platform::win32::Win32Folders folders;
    install::RunState state;
    SystemInstallStep installStep(state, ui);
    wizard::TFrmPri form({screen, ui, sound, launcher, registry, folders, ui, installStep});
    form.FormCreate();
    ui.Show(form, {&form.Timer1, &form.Timer2});
    // The window first: started earlier, the check slows the making of the
    // window (under Wine, by some 30-50 ms). A damaged installer is reported
    // over the window before anything is installed.
    install::win32::ThreadRunner checker(ui);
    app::CheckInstallerInBackground(checker, [instance] { return app::EmbeddedInstaller(instance); }, form, state);
    ui.RunUntilClosed();
    installStep.Join();
    return state.ExitCode;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
    LoadDllsFromSystemFolderOnly();
    // Apartment-threaded COM on the user-interface thread, before any window.
    const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);

    const std::wstring first = app::ElevationUtils::FirstArgument();
    SystemElevationChecks checks;
    int exitCode = 0;
    switch (app::DecideStartup(first, checks)) {
        case app::StartupOutcome::RunWizard:
            exitCode = RunWizard(instance);
            break;
        case app::StartupOutcome::RelaunchElevated:
            app::ElevationUtils::RelaunchElevated(nullptr, app::ElevationUtils::OwnExecutablePath(), L"ELEV");
            break;
        case app::StartupOutcome::Refuse:
            MessageBoxW(nullptr, app::kRefusalMessage, wizard::kApplicationTitle, MB_OK);
            break;
    }
    if (SUCCEEDED(com)) CoUninitialize();
    return exitCode;
}
