// The program entry and composition root: reads the options and hands them,
// with the real system, to the entry's logic, and ends with its exit code.
#include <windows.h>

#include <objbase.h>

#include "app/command_line.h"
#include "app/elevation_utils.h"
#include "app/entry.h"
#include "app/runs_win32.h"
#include "platform/win32/file_log.h"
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
    SystemEntry(HINSTANCE instance, platform::Log& log) : instance_(instance), log_(log) {}

    void ShowMessage(const std::wstring& text) override {
        MessageBoxW(nullptr, text.c_str(), wizard::kApplicationTitle, MB_OK);
    }
    int RunWizard(const app::CommandLineOptions& options) override {
        return app::RunWizard(instance_, options, log_);
    }
    int RunUnattended(const app::CommandLineOptions& options) override {
        return app::RunUnattendedInstall(instance_, options, log_);
    }
    bool Relaunch(const std::wstring& parameters) override {
        return app::ElevationUtils::RelaunchElevated(nullptr, app::ElevationUtils::OwnExecutablePath(), parameters);
    }
    std::optional<int> RelaunchAndWait(const std::wstring& parameters) override {
        const auto exitCode =
            app::ElevationUtils::RelaunchElevatedAndWait(app::ElevationUtils::OwnExecutablePath(), parameters);
        if (!exitCode) {
            log_.Write(L"Starting the elevated copy failed with Windows error " + std::to_wstring(GetLastError()));
            return std::nullopt;
        }
        return static_cast<int>(*exitCode);
    }

private:
    HINSTANCE instance_;
    platform::Log& log_;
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
    const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);

    app::ParsedCommandLine parsed = app::ParseCommandLine(app::ElevationUtils::Arguments());
    if (parsed.options.logFile) parsed.options.logFile = FullPath(*parsed.options.logFile);
    platform::NullLog noLog;
    std::optional<platform::win32::FileLog> fileLog;
    // An elevated copy writes only to a log its starter could have written.
    if (parsed.options.logFile) fileLog.emplace(*parsed.options.logFile, parsed.options.firstArgument == L"ELEV");
    platform::Log& log = fileLog ? static_cast<platform::Log&>(*fileLog) : noLog;
    log.Write(L"Oru setup " ORU_SETUP_VERSION L", command line: " + std::wstring(GetCommandLineW()));

    SystemElevationChecks checks;
    SystemEntry system(instance, log);
    const int exitCode = app::RunEntry(parsed, checks, system, log);
    log.Write(L"Exit code " + std::to_wstring(exitCode));
    if (SUCCEEDED(com)) CoUninitialize();
    return exitCode;
}
