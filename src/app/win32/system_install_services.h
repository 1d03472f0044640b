#pragma once

#include "app/elevation_utils.h"
#include "install/install_run.h"
#include "install/win32/thread_runner.h"
#include "install/win32/win32_installer_host.h"
#include "platform/win32/com_automation.h"
#include "platform/win32/win32_folders.h"
#include "platform/win32/win32_processes.h"
#include "ui/application.h"

namespace oru::app {

// The install sequence's services with the real system behind them; the
// background runner's works post back to ui.
class SystemInstallServices {
public:
    SystemInstallServices(ui::UiThread& ui, platform::Log& log)
        : log_(log), background_([&ui](std::function<void()> action) { ui.Post(std::move(action)); }) {}
    install::InstallServices& Services() { return services_; }
    // The drives and folders, which the wizard's page 1 and folder picker
    // look at too.
    platform::FolderSource& Folders() { return folders_; }
    // The message loop can end from outside (WM_QUIT) while a worker still
    // uses the installer bytes or the services: waited for first.
    void Join() { background_.Join(); }

private:
    platform::Log& log_;
    platform::win32::Win32ProcessTable processes_;
    platform::win32::Win32WindowMessages windows_;
    platform::win32::Win32Sleeper sleeper_;
    platform::win32::ComAutomation automation_;
    install::win32::Win32InstallerHost host_{ElevationUtils::IsProcessElevated()};
    platform::win32::Win32Folders folders_;
    install::StopServices stop_{processes_, windows_, sleeper_, log_};
    install::win32::ThreadRunner background_;
    install::InstallServices services_{stop_, automation_, host_, folders_, background_, log_};
};

}  // namespace oru::app
