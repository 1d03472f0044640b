#include <windows.h>

#include "app/unattended_install.h"
#include "app/win32/embedded_installer.h"
#include "app/win32/runs.h"
#include "app/win32/system_install_services.h"
#include "platform/win32/win32_registry.h"
#include "support/exit_codes.h"
#include "support/quoted_text.h"
#include "ui/win32/win32_ui.h"
#include "wizard/frm_pri.h"
#include "wizard/frm_progress.h"

namespace oru::app {
namespace {

// Nobody is there to read a message: it goes to the log. One comes only
// from an error that escaped a step, after which the run cannot go on; it
// ends instead of waiting for ever.
class LoggedMessages final : public ui::MessageBoxes {
public:
    explicit LoggedMessages(UnattendedRun& run) : run_(run) {}
    void ShowMessage(ui::MessageKind, const std::wstring& text) override {
        run_.Log().Write(L"Not shown: " + support::QuotedText(text));
        run_.End(support::exit_codes::kInstallFailure, L"not installed: an unexpected error");
    }

private:
    UnattendedRun& run_;
};

}  // namespace

int RunUnattendedInstall(HINSTANCE instance, const CommandLineOptions& options, platform::Log& log) {
    ui::Screen screen;
    ui::win32::Win32Ui ui(instance, screen, wizard::kApplicationTitle);
    platform::win32::Win32Registry registry;
    SystemInstallServices system(ui, log);
    wizard::TFrmProgress window;
    UnattendedRun run(registry, system.Services(), window);
    LoggedMessages messages(run);
    ui.SendMessagesTo(messages);
    if (options.presence == Presence::Silent) ui.Show(window, {});
    run.Start(options, std::make_shared<EmbeddedInstaller>(instance));
    ui.RunUntilClosed(window);
    system.Join();
    // Told to quit (Windows shutting down) before the end: whatever was
    // under way is not known to have finished.
    if (!window.Closed()) {
        log.Write(L"Ended before the installation finished");
        return support::exit_codes::kInstallFailure;
    }
    return run.ExitCode();
}

}  // namespace oru::app
