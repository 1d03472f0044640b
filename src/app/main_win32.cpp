// The program entry and composition root: reads the options, decides
// between installing here, relaunching elevated and refusing, and ends with
// the exit code of what it did.
#include <windows.h>

#include <objbase.h>

#include "app/command_line.h"
#include "app/elevation_utils.h"
#include "app/runs_win32.h"
#include "app/startup.h"
#include "app/usage.h"
#include "platform/win32/file_log.h"
#include "support/exit_codes.h"
#include "wizard/frm_pri.h"

namespace {

using namespace oru;

// Remembers what it answered, for the log.
class SystemElevationChecks final : public app::ElevationChecks {
public:
    bool IsUacActive() override { return *(uacActive = app::ElevationUtils::IsUacActive()); }
    bool IsProcessElevated() override { return *(elevated = app::ElevationUtils::IsProcessElevated()); }
    std::optional<bool> uacActive;
    std::optional<bool> elevated;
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

// The elevated copy may start in another folder: relative paths are made
// whole here.
std::wstring FullPath(const std::wstring& path) {
    const DWORD size = GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
    if (size == 0) return path;
    std::wstring full(size, L'\0');
    const DWORD length = GetFullPathNameW(path.c_str(), size, full.data(), nullptr);
    if (length == 0 || length >= size) return path;
    full.resize(length);
    return full;
}

std::wstring YesNo(const std::optional<bool>& answer) {
    return answer ? (*answer ? L"yes" : L"no") : L"not asked";
}

const wchar_t* DecisionName(app::StartupOutcome outcome) {
    switch (outcome) {
        case app::StartupOutcome::RunWizard:
            return L"install in this process";
        case app::StartupOutcome::RelaunchElevated:
            return L"relaunch elevated";
        case app::StartupOutcome::Refuse:
            return L"refuse: the elevated copy is still not elevated";
    }
    return L"";
}

void Show(const std::wstring& text) {
    MessageBoxW(nullptr, text.c_str(), wizard::kApplicationTitle, MB_OK);
}

int Relaunch(const app::CommandLineOptions& options, platform::Log& log) {
    const std::wstring path = app::ElevationUtils::OwnExecutablePath();
    const std::wstring parameters = app::ElevatedCopyParameters(options);
    if (!options.Unattended()) {
        const bool started = app::ElevationUtils::RelaunchElevated(nullptr, path, parameters);
        log.Write(std::wstring(started ? L"Started" : L"Could not start") + L" the elevated copy: " + parameters);
        return exit_codes::kSuccess;
    }
    log.Write(L"Starting the elevated copy and waiting for it: " + parameters);
    const std::optional<DWORD> exitCode = app::ElevationUtils::RelaunchElevatedAndWait(path, parameters);
    if (!exitCode) {
        log.Write(L"Could not start the elevated copy (Windows error " + std::to_wstring(GetLastError()) +
                  L"); administrator rights are needed");
        return exit_codes::kElevationRequired;
    }
    log.Write(L"The elevated copy ended with exit code " + std::to_wstring(static_cast<int>(*exitCode)));
    return static_cast<int>(*exitCode);
}

int Run(HINSTANCE instance, const app::ParsedCommandLine& parsed, platform::Log& log) {
    const app::CommandLineOptions& options = parsed.options;
    if (!parsed.error.empty()) {
        log.Write(L"Bad command line: " + parsed.badArgument + L": " + parsed.error + L"; nothing was installed");
        if (!options.Unattended()) Show(app::BadArgumentText(parsed.badArgument));
        return exit_codes::kBadArguments;
    }
    if (options.help) {
        Show(app::UsageText());
        return exit_codes::kSuccess;
    }

    SystemElevationChecks checks;
    const app::StartupOutcome outcome = app::DecideStartup(options.firstArgument, checks);
    log.Write(L"Start-up: UAC active: " + YesNo(checks.uacActive) + L", elevated: " + YesNo(checks.elevated) +
              L"; " + DecisionName(outcome));
    switch (outcome) {
        case app::StartupOutcome::RunWizard:
            return options.Unattended() ? app::RunUnattendedInstall(instance, options, log)
                                        : app::RunWizard(instance, options, log);
        case app::StartupOutcome::RelaunchElevated:
            return Relaunch(options, log);
        case app::StartupOutcome::Refuse:
            if (options.Unattended()) return exit_codes::kElevationRequired;
            Show(app::kRefusalMessage);
            return exit_codes::kSuccess;
    }
    return exit_codes::kSuccess;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
    LoadDllsFromSystemFolderOnly();
    // Apartment-threaded COM on the user-interface thread, before any window.
    const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);

    app::ParsedCommandLine parsed = app::ParseCommandLine(app::ElevationUtils::Arguments());
    if (parsed.options.folder) parsed.options.folder = FullPath(*parsed.options.folder);
    if (parsed.options.logFile) parsed.options.logFile = FullPath(*parsed.options.logFile);
    platform::NullLog noLog;
    std::optional<platform::win32::FileLog> fileLog;
    if (parsed.options.logFile) fileLog.emplace(*parsed.options.logFile);
    platform::Log& log = fileLog ? static_cast<platform::Log&>(*fileLog) : noLog;
    log.Write(L"Oru setup " ORU_SETUP_VERSION L", command line: " + std::wstring(GetCommandLineW()));

    const int exitCode = Run(instance, parsed, log);
    log.Write(L"Exit code " + std::to_wstring(exitCode));
    if (SUCCEEDED(com)) CoUninitialize();
    return exitCode;
}
