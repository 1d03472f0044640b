#include <windows.h>

#include "app/embedded_payload.h"
#include "app/runs_win32.h"
#include "app/system_install_services_win32.h"
#include "app/unattended_install.h"
#include "platform/win32/win32_registry.h"
#include "support/exit_codes.h"
#include "ui/win32/win32_ui.h"
#include "wizard/frm_pri.h"
#include "wizard/frm_progress.h"

namespace oru::app {
namespace {

// Nobody is there to read a message: it goes to the log.
class LoggedMessages final : public ui::MessageBoxes {
public:
    explicit LoggedMessages(platform::Log& log) : log_(log) {}
    void ShowMessage(const std::wstring& text) override { log_.Write(L"Not shown: " + text); }

private:
    platform::Log& log_;
};

}  // namespace

int RunUnattendedInstall(HINSTANCE instance, const CommandLineOptions& options, platform::Log& log) {
    ui::Screen screen;
    ui::win32::Win32Ui ui(instance, screen, wizard::kApplicationTitle);
    LoggedMessages messages(log);
    ui.SendMessagesTo(messages);
    platform::win32::Win32Registry registry;
    SystemInstallServices system(ui, log);
    install::RunState state;
    wizard::TFrmProgress window;
    if (options.presence == Presence::Silent) ui.Show(window, {});
    UnattendedServices services{registry, system.Services()};
    RunUnattended(options, [instance] { return EmbeddedInstaller(instance); }, services, state, window);
    ui.RunUntilClosed(window);
    system.Join();
    // Told to quit (Windows shutting down) before the end: whatever was
    // under way is not known to have finished.
    if (!window.Closed()) {
        log.Write(L"Ended before the installation finished");
        return exit_codes::kInstallFailure;
    }
    return state.ExitCode;
}

}  // namespace oru::app
