/*
 * Uninstalls using the real system's services and returns that exit code as the process's own.
 * Unless message boxes are turned off, it first shows the outcome in a box.
 */
#include <windows.h>

#include "app/texts.h"
#include "app/uninstall.h"
#include "app/win32/runs.h"
#include "install/win32/win32_uninstaller_runner.h"
#include "platform/win32/com_automation.h"
#include "platform/win32/win32_processes.h"
#include "platform/win32/win32_registry.h"
#include "support/exit_codes.h"
#include "ui/win32/message_box_style.h"
#include "wizard/texts.h"

namespace oru::app {

int RunUninstall(const CommandLineOptions& options, platform::Log& log) {
    platform::win32::Win32ProcessTable processes;
    platform::win32::Win32WindowMessages windows;
    platform::win32::Win32Sleeper sleeper;
    platform::win32::ComAutomation automation;
    platform::win32::Win32Registry registry;
    install::win32::Win32UninstallerRunner runner;
    // Closing the product's processes and windows is built from the process table, window messages
    // and sleeper, and then handed to the uninstall services with the others.
    install::StopServices stop{processes, windows, sleeper, log};
    UninstallServices services{stop, automation, registry, runner, log};
    const int exitCode = Uninstall(services);
    if (!options.NoMessageBoxes()) {
        const bool succeeded = support::exit_codes::IsSuccess(exitCode);
        std::wstring text = texts::UninstallEndedText(exitCode);
        // A failure names the log that says why, as the wizard's failures do;
        // "not installed" is why enough.
        if (!succeeded && exitCode != support::exit_codes::kUnknownProduct && !log.Path().empty())
            text += L"\n\n" + std::wstring(wizard::texts::kLogIsInText) + log.Path();
        // With no owner window, the box waits until someone closes it. Only after that is the exit
        // code returned.
        MessageBoxW(nullptr, text.c_str(), wizard::kApplicationTitle,
                    ui::win32::MessageBoxStyle(succeeded ? ui::MessageKind::Information : ui::MessageKind::Error));
    }
    return exitCode;
}

}  // namespace oru::app
