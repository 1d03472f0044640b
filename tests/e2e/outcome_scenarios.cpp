#include "outcome_scenarios.h"

#include <windows.h>

#include <optional>
#include <string>

#include "driver_support.h"
#include "platform/win32/unique_handle.h"
#include "platform/win32/unique_key.h"
#include "support/utf8_text.h"
#include "unattended_scenarios.h"

namespace e2e {
namespace {

using oru::platform::win32::StartedProcess;
using oru::platform::win32::UniqueKey;
using oru::support::WideToUtf8;

constexpr const wchar_t* kFolder = L"C:\\Oru Desfecho";
const std::wstring kUninstall = L"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\";
// The carried installer's version, as the build read it from the demo installer.
const std::wstring kCarried = ORU_DEMO_VERSION;

bool LogHas(const std::wstring& log, const std::wstring& text) {
    return log.find(text) != std::wstring::npos;
}

std::string Shown(const std::optional<std::wstring>& value) {
    return value ? "\"" + WideToUtf8(*value) + "\"" : "none";
}

// The setup's completion marker in the 32-bit view, where the setup keeps
// its entry, as a detection rule reads it; nothing when it is not there.
std::optional<std::wstring> SetupCompleted() {
    UniqueKey key;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, (kUninstall + L"Oru").c_str(), 0, KEY_QUERY_VALUE | KEY_WOW64_32KEY,
                      key.out()) != ERROR_SUCCESS) {
        return std::nullopt;
    }
    wchar_t value[MAX_PATH] = {};
    DWORD size = sizeof value - sizeof(wchar_t);
    DWORD type = 0;
    if (RegQueryValueExW(key.get(), L"SetupCompleted", nullptr, &type, reinterpret_cast<BYTE*>(value), &size) !=
            ERROR_SUCCESS ||
        type != REG_SZ) {
        return std::nullopt;
    }
    return std::wstring(value);
}

// As a newer product's installer would leave its entry.
void SetDisplayVersion(const std::wstring& version) {
    UniqueKey key;
    RegCreateKeyExW(HKEY_LOCAL_MACHINE, (kUninstall + L"Oru_is1").c_str(), 0, nullptr, 0,
                    KEY_SET_VALUE | KEY_WOW64_32KEY, nullptr, key.out(), nullptr);
    RegSetValueExW(key.get(), L"DisplayVersion", 0, REG_SZ, reinterpret_cast<const BYTE*>(version.c_str()),
                   static_cast<DWORD>((version.size() + 1) * sizeof(wchar_t)));
}

std::wstring Arguments(const std::wstring& options, const std::wstring& logFile) {
    return L"/verysilent \"/dir=" + std::wstring(kFolder) + L"\" " + options + L" \"/log=" + logFile + L"\"";
}

// A detection rule reads the marker: written, with the carried installer's
// version, once the product and its firewall entries are in; gone after a
// run whose installer failed, though an earlier run had left it.
void TheMarkerTellsWhetherTheRunInstalled(const std::wstring& exe, const std::wstring& folder) {
    const std::wstring logFile = folder + L"marker.log";
    const DeployedRun run = RunDeployed(exe, Arguments(L"/mode=server", logFile));
    Check(run.ended && run.exitCode == 0, "an installation" + run.said);
    Check(SetupCompleted() == kCarried, "leaves SetupCompleted with the carried installer's version " +
                                            WideToUtf8(kCarried) + ", got " + Shown(SetupCompleted()));
    Check(LogHas(ReadText(logFile), L"Marked the setup completed in HKLM\\" + kUninstall +
                                        L"Oru (32-bit view): SetupCompleted=\"" + kCarried + L"\"\r\n"),
          "its log names the marker written");

    const std::wstring failedLog = folder + L"marker-failed.log";
    SetEnvironmentVariableW(L"ORU_DEMO_EXIT", L"5");
    const DeployedRun failed = RunDeployed(exe, Arguments(L"/mode=server", failedLog));
    SetEnvironmentVariableW(L"ORU_DEMO_EXIT", nullptr);
    Check(failed.ended && failed.exitCode == 5, "a run whose installer fails ends with its 5" + failed.said);
    Check(!SetupCompleted(),
          "and leaves no marker, where the earlier run had left one; got " + Shown(SetupCompleted()));
    Check(!LogHas(ReadText(failedLog), L"Marked the setup completed"), "its log marks nothing");
}

// Inno Setup ends with 0 when it needs a restart unless told a code for it:
// told 3010, the run passes it on, with the firewall entries and the marker.
void ARestartTheInstallerNeedsComesBackAs3010(const std::wstring& exe, const std::wstring& folder) {
    const std::wstring logFile = folder + L"restart-needed.log";
    SetEnvironmentVariableW(L"ORU_DEMO_RESTART", L"1");
    const DeployedRun run = RunDeployed(exe, Arguments(L"/mode=server", logFile));
    SetEnvironmentVariableW(L"ORU_DEMO_RESTART", nullptr);
    Check(run.ended && run.exitCode == 3010, "an installer needing a restart ends the run with 3010" + run.said);
    Check(run.windowless, "with no window" + run.said);
    const std::wstring log = ReadText(logFile);
    for (const wchar_t* line : {
             L" /VERYSILENT /SUPPRESSMSGBOXES /NORESTART /RESTARTEXITCODE=3010 /LOG=",
             L"The installer ended with exit code 3010 after ",
             L"The installer succeeded; Windows must restart to complete the installation",
             L"Firewall entry \"Oru Servidor\" for \"C:\\\\Oru Desfecho\\\\OruServ.exe\": added",
             L"Firewall entry \"Oru Admin\" for \"C:\\\\Oru Desfecho\\\\OruAdmin.exe\": added",
             L"Outcome: installed; Windows must restart to complete the installation",
             L"Exit code 3010",
         }) {
        Check(LogHas(log, line), "the log tells: " + WideToUtf8(line));
    }
    Check(SetupCompleted() == kCarried,
          "the marker is written: installed is installed; got " + Shown(SetupCompleted()));
}

// A newer product is not replaced by the older carried one unless the
// administrator asks: refused, nothing is stopped, run or remembered; with
// /allowdowngrade the run goes on.
void ANewerVersionIsReplacedOnlyOnPurpose(const std::wstring& exe, const std::wstring& folder) {
    SetDisplayVersion(L"99.0");
    const std::wstring admin = std::wstring(kFolder) + L"\\OruAdmin.exe";
    std::wstring adminLine = L"\"" + admin + L"\"";
    STARTUPINFOW startup{sizeof startup};
    PROCESS_INFORMATION process{};
    Check(CreateProcessW(admin.c_str(), adminLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                         &process) != FALSE,
          "the installed OruAdmin.exe runs");
    const StartedProcess running(process);
    WaitFor([&] { return !ProcessesRunning(admin).empty(); });
    const long long server = RememberedChoice(L"cbServ");

    const std::wstring refusedLog = folder + L"downgrade-refused.log";
    const DeployedRun refused = RunDeployed(exe, Arguments(L"/mode=admin", refusedLog));
    Check(refused.ended && refused.exitCode == 1638, "over a newer version the run ends with 1638" + refused.said);
    Check(refused.windowless, "with no window" + refused.said);
    Check(WaitForSingleObject(process.hProcess, 0) == WAIT_TIMEOUT, "the product's program is left running");
    Check(DisplayVersion() == L"99.0", "the installer did not run");
    Check(RememberedChoice(L"cbServ") == server, "the earlier mode stays");
    const std::wstring log = ReadText(refusedLog);
    Check(LogHas(log, L"Installed version: \"99.0\"; carried installer's version: \"" + kCarried + L"\"\r\n"),
          "the log tells both versions");
    Check(LogHas(log, L"Refused: the installed version \"99.0\" is newer than the carried \"" + kCarried +
                          L"\"; /allowdowngrade installs the older one anyway\r\n") &&
              LogHas(log, L"Outcome: nothing installed: a newer version is installed") &&
              LogHas(log, L"Exit code 1638"),
          "and why nothing was installed");
    Check(!LogHas(log, L"OruAdmin.exe: ") && !LogHas(log, L"Private folder: ") && !LogHas(log, L"Remembered the mode"),
          "before anything was stopped, written or remembered");

    const std::wstring allowedLog = folder + L"downgrade-allowed.log";
    const DeployedRun allowed = RunDeployed(exe, Arguments(L"/mode=admin /AllowDowngrade", allowedLog));
    Check(allowed.ended && allowed.exitCode == 0, "with /allowdowngrade it installs" + allowed.said);
    Check(DisplayVersion() == kCarried, "the carried version, " + WideToUtf8(kCarried) + ", is installed");
    Check(WaitForSingleObject(process.hProcess, 0) == WAIT_OBJECT_0, "after stopping the product's program");
    Check(LogHas(ReadText(allowedLog), L"The installed version \"99.0\" is newer than the carried \"" + kCarried +
                                           L"\"; installing the older one, as /allowdowngrade asks\r\n"),
          "its log says the older version was asked for");
    if (WaitForSingleObject(process.hProcess, 0) == WAIT_TIMEOUT) TerminateProcess(process.hProcess, 1);
}

}  // namespace

void RunOutcomeScenarios(const std::wstring& exe, const std::wstring& folder) {
    TheMarkerTellsWhetherTheRunInstalled(exe, folder);
    ARestartTheInstallerNeedsComesBackAs3010(exe, folder);
    ANewerVersionIsReplacedOnlyOnPurpose(exe, folder);
}

}  // namespace e2e
