#pragma once

#include "app/command_line.h"
#include "app/payload_check.h"
#include "install/install_sequence.h"
#include "install/run_state.h"
#include "platform/registry.h"
#include "wizard/frm_progress.h"

namespace oru::app {

struct UnattendedServices {
    // Where the earlier installation's choices are read and the mode remembered.
    platform::Registry& registry;
    // Its background runner also checks the carried installer; its log is the run's.
    install::InstallServices& install;
};

// Installs as "Instalar!" does, with nobody at the keyboard: checks the
// carried installer, takes the folder and mode from the options (else from
// the earlier installation, else the defaults), remembers the mode, and runs
// the install sequence. Nothing is asked and no message is shown: every
// step and every failure goes to the log. At the end window finishes and
// state holds the exit code: 0 or the installer's own, or why nothing was
// installed. window shows the phases; it need not be shown itself.
void RunUnattended(const CommandLineOptions& options, InstallerLoader load, UnattendedServices& services,
                   install::RunState& state, wizard::TFrmProgress& window);

}  // namespace oru::app
