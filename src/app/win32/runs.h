#pragma once

#include <windows.h>

#include <string>

#include "app/command_line.h"
#include "platform/log.h"
#include "wizard/wizard_services.h"

// The two ways this process installs, each returning the program's exit code.
namespace oru::app {

// The wizard, with the options' folder and mode chosen on it, naming the
// carried installer's version. "Abrir o Oru!" starts the product through
// starter.
int RunWizard(HINSTANCE instance, const CommandLineOptions& options, platform::Log& log,
              wizard::ProductStarter& starter, const std::wstring& installerVersion);
// /silent or /verysilent: no question, no message box.
int RunUnattendedInstall(HINSTANCE instance, const CommandLineOptions& options, platform::Log& log);
// /uninstall, with a message at its end only when someone may be there to
// close it.
int RunUninstall(const CommandLineOptions& options, platform::Log& log);

}  // namespace oru::app
