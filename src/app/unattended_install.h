#pragma once

#include <string>

#include "app/command_line.h"
#include "install/install_run.h"
#include "platform/registry.h"
#include "wizard/frm_progress.h"

namespace oru::app {

// Installs as "Instalar!" does, with nobody at the keyboard: checks the
// carried installer, takes the folder and mode from the options (else from
// the earlier installation, else the defaults), and runs the install,
// remembering the mode once it is under way. Nothing is asked and no message
// is shown: every step and every failure goes to the log. It ends through
// End with 0 or the installer's own exit code (3010 and 1641 are successes
// that need a restart), or why nothing, or not all, was installed.
class UnattendedRun final : private install::InstallObserver {
public:
    // registry: where the earlier installation's choices are read and the
    // mode remembered. window shows the phases; it need not be shown itself.
    UnattendedRun(platform::Registry& registry, install::InstallServices& install, wizard::TFrmProgress& window)
        : registry_(registry), log_(install.log), window_(window), run_(install, *this) {}

    void Start(CommandLineOptions options, std::shared_ptr<const install::CarriedInstaller> installer);
    // Logs the outcome, keeps the exit code and closes the window, once:
    // whatever ends the run first says how it ended.
    void End(int exitCode, const std::wstring& outcome);
    int ExitCode() const { return exitCode_; }
    platform::Log& Log() { return log_; }

private:
    void StageChanged(install::Stage from, install::Stage to) override;
    void RunFailed(const install::Failure& failure) override;
    void Installed();
    void Refused(install::Refusal why);

    platform::Registry& registry_;
    platform::Log& log_;
    wizard::TFrmProgress& window_;
    CommandLineOptions options_;
    int exitCode_ = 0;
    install::InstallRun run_;
};

}  // namespace oru::app
