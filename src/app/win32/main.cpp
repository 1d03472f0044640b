// The program entry and composition root: reads the options and hands them,
// with the real system, to the entry's logic, and ends with its exit code.
#include <windows.h>

#include <objbase.h>

#include "app/command_line.h"
#include "app/elevated_copy_link.h"
#include "app/elevation_utils.h"
#include "app/entry.h"
#include "app/win32/default_log.h"
#include "app/win32/installer_version.h"
#include "app/win32/named_log.h"
#include "app/win32/runs.h"
#include "app/win32/setup_lock.h"
#include "app/win32/unseen_windows.h"
#include "install/install_command.h"
#include "platform/win32/com_apartment.h"
#include "platform/win32/copy_channel.h"
#include "platform/win32/user_launcher.h"
#include "support/quoted_text.h"
#include "ui/win32/message_box_style.h"
#include "wizard/frm_pri.h"

namespace {

using namespace oru;

class SystemElevationChecks final : public app::ElevationChecks {
public:
    bool IsUacActive() override { return app::ElevationUtils::IsUacActive(); }
    bool IsProcessElevated() override { return app::ElevationUtils::IsProcessElevated(); }
};

class SystemEntry final : public app::EntrySystem {
public:
    SystemEntry(HINSTANCE instance, platform::Log& log, wizard::ProductStarter& starter, std::wstring installerVersion)
        : instance_(instance), log_(log), starter_(starter), installerVersion_(std::move(installerVersion)) {}

    void ShowMessage(ui::MessageKind kind, const std::wstring& text) override {
        MessageBoxW(nullptr, text.c_str(), wizard::kApplicationTitle, ui::win32::MessageBoxStyle(kind));
    }
    std::optional<std::wstring> WhyWindowsGoUnseen() const override { return app::WhyWindowsGoUnseen(); }
    bool TakeSetupLock() override { return app::TakeSetupLock(lock_, log_); }
    void ShowRunningCopy() override { app::BringRunningCopyToFront(); }
    std::wstring InstallerVersion() const override { return installerVersion_; }
    int RunWizard(const app::CommandLineOptions& options) override {
        return app::RunWizard(instance_, options, log_, starter_, installerVersion_);
    }
    int RunUnattended(const app::CommandLineOptions& options) override {
        return app::RunUnattendedInstall(instance_, options, log_);
    }
    int RunUninstall(const app::CommandLineOptions& options) override { return app::RunUninstall(options, log_); }
    std::optional<int> RelaunchAndWait(const std::wstring& parameters) override {
        const auto channel = platform::win32::CopyChannelServer::Create();
        if (!channel)
            log_.Write(
                L"Could not make the channel to the elevated copy; it writes its lines to a new log file of its own, "
                L"in %windir%\\Temp");
        const std::wstring withChannel =
            channel ? parameters + L" " + std::wstring(app::kChannelOption) + channel->Name() : parameters;
        app::ElevatedCopyMessages messages(log_, starter_);
        const auto exitCode = app::ElevationUtils::RelaunchElevatedAndWait(
            app::ElevationUtils::OwnExecutablePath(), withChannel, [&](HANDLE copy) {
                if (!channel) return;
                const unsigned long copyId = GetProcessId(copy);
                channel->Serve(
                    copy, [&](std::wstring_view message) { messages.Handle(copyId, message); },
                    [&](unsigned long intruder) {
                        log_.Write(L"Refused the channel to process " + std::to_wstring(intruder) +
                                   L", which is not the elevated copy");
                    });
            });
        if (!exitCode) {
            log_.Write(L"Starting the elevated copy failed with Windows error " + std::to_wstring(GetLastError()));
            return std::nullopt;
        }
        return static_cast<int>(*exitCode);
    }

private:
    HINSTANCE instance_;
    platform::Log& log_;
    wizard::ProductStarter& starter_;
    std::wstring installerVersion_;
    app::SetupLock lock_;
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

// The elevated copy may start in another folder: a relative log path is
// made whole here.
std::wstring FullPath(const std::wstring& path) {
    const DWORD size = GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
    if (size == 0) return path;
    std::wstring full(size, L'\0');
    const DWORD length = GetFullPathNameW(path.c_str(), size, full.data(), nullptr);
    if (length == 0 || length >= size) return path;
    full.resize(length);
    return full;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
    LoadDllsFromSystemFolderOnly();
    // Apartment-threaded COM on the user-interface thread, before any window.
    const platform::win32::ComApartment com(COINIT_APARTMENTTHREADED);

    app::ParsedCommandLine parsed = app::ParseCommandLine(app::ElevationUtils::Arguments());
    if (parsed.options.logFile) parsed.options.logFile = FullPath(*parsed.options.logFile);
    // Started elevated by a copy without rights ("ELEV"): the log and the
    // product's start go back through that copy, and no log path is opened
    // here (the parser keeps none); without the channel, the default log.
    // Started any other way, the /log= file is taken only where an elevated
    // process lends none of its rights to whoever chose the path.
    std::unique_ptr<platform::win32::CopyChannelClient> toStarter;
    if (parsed.options.channel) toStarter = platform::win32::CopyChannelClient::Connect(*parsed.options.channel);
    platform::NullLog noLog;
    std::optional<platform::win32::FileLog> fileLog;
    std::optional<app::RelayedLog> relayedLog;
    // Why the /log= file was not taken; the default log then says so first.
    std::wstring logRefused;
    if (toStarter) {
        relayedLog.emplace(*toStarter);
    } else {
        const bool elevated = app::ElevationUtils::IsProcessElevated();
        if (parsed.options.logFile) logRefused = app::OpenNamedLog(*parsed.options.logFile, elevated, fileLog);
        if (!fileLog) app::OpenDefaultLog(fileLog, elevated);
    }
    platform::Log& log = relayedLog ? static_cast<platform::Log&>(*relayedLog)
                         : fileLog  ? static_cast<platform::Log&>(*fileLog)
                                    : noLog;
    if (!logRefused.empty()) {
        log.Write(L"Logging here, not to the /log= file " + support::QuotedText(*parsed.options.logFile) + L": " +
                  logRefused);
    }
    log.Write(L"Oru setup " ORU_SETUP_VERSION L", command line: " + support::QuotedText(GetCommandLineW()));
    const std::wstring installerVersion = app::win32::InstallerVersion(instance);
    log.Write(std::wstring(L"Carried installer: ") + install::kInstallerFileName + L", version " +
              (installerVersion.empty() ? L"unknown" : support::QuotedText(installerVersion)));
    if (parsed.options.logIgnored) {
        log.Write(
            L"Ignored /log: the elevated copy opens no log path it is given; its lines go to the copy that "
            L"started it");
    }

    platform::win32::Win32UserLauncher userLauncher;
    app::UserProductStarter userStarter(userLauncher, log);
    std::optional<app::RelayedProductStarter> relayedStarter;
    if (toStarter) relayedStarter.emplace(*toStarter, userStarter, log);
    wizard::ProductStarter& starter =
        relayedStarter ? static_cast<wizard::ProductStarter&>(*relayedStarter) : userStarter;

    SystemElevationChecks checks;
    SystemEntry system(instance, log, starter, installerVersion);
    const int exitCode = app::RunEntry(parsed, checks, system, log);
    log.Write(L"Exit code " + std::to_wstring(exitCode));
    return exitCode;
}
