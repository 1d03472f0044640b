#pragma once

#include <string>

#include "app/command_line.h"
#include "app/payload_check.h"
#include "install/install_sequence.h"
#include "install/run_state.h"
#include "platform/registry.h"
#include "wizard/frm_progress.h"

namespace oru::app {

// What an unattended run works with, and how it ends.
struct UnattendedRun {
    // Where the earlier installation's choices are read and the mode remembered.
    platform::Registry& registry;
    // Its background runner also checks the carried installer.
    install::InstallServices& install;
    platform::Log& log;
    install::RunState& state;
    // Shows the phases; it need not be shown itself.
    wizard::TFrmProgress& window;

    // Logs the outcome, leaves the exit code in state and closes the window,
    // once: whatever ends the run first says how it ended.
    void End(int exitCode, const std::wstring& outcome);
};

// Installs as "Instalar!" does, with nobody at the keyboard: checks the
// carried installer, takes the folder and mode from the options (else from
// the earlier installation, else the defaults), and runs the install
// sequence, remembering the mode once it is under way. Nothing is asked and
// no message is shown: every step and every failure goes to the log. It ends
// through run.End with 0 or the installer's own exit code, or why nothing was
// installed.
void RunUnattended(const CommandLineOptions& options, InstallerLoader load, UnattendedRun& run);

}  // namespace oru::app
