// The program entry and composition root: decides between running the
// wizard, relaunching elevated and refusing, then builds the real services
// and hands them to the wizard.
#include <windows.h>

#include <objbase.h>

#include "app/elevation_utils.h"
#include "app/pending_steps.h"
#include "app/startup.h"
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

void RunWizard(HINSTANCE instance) {
    ui::Screen screen;
    ui::win32::Win32Ui ui(instance, screen, wizard::kApplicationTitle);
    SystemSound sound;
    ShellLauncher launcher;
    app::NoChoicesMemory choices;
    app::NoFolderPicker folderPicker;
    app::SkipInstallStep installStep;
    wizard::TFrmPri form({screen, ui, sound, launcher, choices, folderPicker, installStep});
    form.FormCreate();
    ui.Show(form, {&form.Timer1, &form.Timer2});
    ui.RunUntilClosed();
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
    LoadDllsFromSystemFolderOnly();
    // Apartment-threaded COM on the user-interface thread, before any window.
    const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);

    const std::wstring first = app::ElevationUtils::FirstArgument();
    SystemElevationChecks checks;
    switch (app::DecideStartup(first, checks)) {
        case app::StartupOutcome::RunWizard:
            RunWizard(instance);
            break;
        case app::StartupOutcome::RelaunchElevated:
            app::ElevationUtils::RelaunchElevated(nullptr, app::ElevationUtils::OwnExecutablePath(), L"ELEV");
            break;
        case app::StartupOutcome::Refuse:
            MessageBoxW(nullptr, app::kRefusalMessage, wizard::kApplicationTitle, MB_OK);
            break;
    }
    if (SUCCEEDED(com)) CoUninitialize();
    return 0;
}
