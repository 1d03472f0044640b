#pragma once

#include "install/stop_running_program.h"
#include "install/uninstall_command.h"
#include "platform/automation.h"
#include "platform/log.h"
#include "platform/registry.h"

namespace oru::app {

struct UninstallServices {
    install::StopServices& stop;
    platform::Automation& automation;
    platform::Registry& registry;
    install::UninstallerRunner& runner;
    platform::Log& log;
};

// /uninstall: the product's programs stopped as before an installation, the
// uninstaller its uninstall entry names run (its quiet command, else its
// command with Inno Setup's quiet switches) and waited for to the end, then
// the firewall entries and the setup's own key removed. Each step is logged.
// The exit code: 0; 1605 when nothing is installed (no uninstall entry);
// 1603 when the entry names no usable uninstaller or the programs could not
// be stopped; 1619 when the uninstaller could not be started; else the
// uninstaller's own failure, after which the firewall entries and the key
// stay, for the product is still there.
int Uninstall(UninstallServices& services);

}  // namespace oru::app
