#include "unattended_scenarios.h"

#include <windows.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "driver_support.h"
#include "platform/win32/unique_handle.h"
#include "support/utf8_text.h"

namespace e2e {
namespace {

using oru::platform::win32::StartedProcess;
using oru::platform::win32::UniqueHandle;

struct Outcome {
    bool ended = false;
    DWORD exitCode = 0;
    // Every visible top-level window the program had while it ran.
    std::vector<std::wstring> windows;
    bool sawProgress = false;
};

// Starts the program as a deployment tool does and waits for it (a minute at
// most), looking at its windows meanwhile; nothing is ever pressed.
// A picture of the progress window goes to picture, when given.
Outcome RunAsDeployed(const std::wstring& exe, const std::wstring& arguments, const std::wstring& picture = L"") {
    Outcome outcome;
    std::wstring commandLine = L"\"" + exe + L"\" " + arguments;
    STARTUPINFOW startup{sizeof startup};
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(exe.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &process)) {
        return outcome;
    }
    const StartedProcess started(process);
    struct Look {
        DWORD pid;
        Outcome* outcome;
        const std::wstring* picture;
    } look{process.dwProcessId, &outcome, &picture};
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(Patience(60000));
    while (WaitForSingleObject(process.hProcess, 20) == WAIT_TIMEOUT && std::chrono::steady_clock::now() < deadline) {
        EnumWindows(
            [](HWND hwnd, LPARAM context) CALLBACK -> BOOL {
                auto& l = *reinterpret_cast<Look*>(context);
                DWORD owner = 0;
                GetWindowThreadProcessId(hwnd, &owner);
                if (owner != l.pid || !IsWindowVisible(hwnd)) return TRUE;
                // A window gone while it is looked at has no class left.
                const std::wstring windowClass = ClassOf(hwnd);
                if (windowClass.empty()) return TRUE;
                const std::wstring seen = windowClass + L" \"" + TextOf(hwnd) + L"\"";
                if (std::find(l.outcome->windows.begin(), l.outcome->windows.end(), seen) == l.outcome->windows.end()) {
                    l.outcome->windows.push_back(seen);
                }
                if (!l.outcome->sawProgress && Shows(hwnd, L"Instalando o Oru...")) {
                    l.outcome->sawProgress = true;
                    if (!l.picture->empty()) SaveScreenshot(hwnd, *l.picture);
                }
                return TRUE;
            },
            reinterpret_cast<LPARAM>(&look));
    }
    outcome.ended = WaitForSingleObject(process.hProcess, 0) == WAIT_OBJECT_0;
    if (!outcome.ended) TerminateProcess(process.hProcess, 1);
    GetExitCodeProcess(process.hProcess, &outcome.exitCode);
    return outcome;
}

std::string Describe(const std::vector<std::wstring>& windows) {
    std::string text;
    for (const auto& w : windows) text += " [" + oru::support::WideToUtf8(w) + "]";
    return text.empty() ? " none" : text;
}

bool LogHas(const std::wstring& log, const std::wstring& text) {
    return log.find(text) != std::wstring::npos;
}

void VerySilentInstallsWithoutAWindow(const std::wstring& exe, const std::wstring& logFile) {
    const std::wstring folder = L"C:\\Oru Silencioso";
    const Outcome run =
        RunAsDeployed(exe, L"/verysilent \"/dir=" + folder + L"\" /MODE=admin \"/log=" + logFile + L"\"");
    Check(run.ended && run.exitCode == 0,
          "/verysilent ends by itself with exit code 0 (got " + std::to_string(run.exitCode) + ")");
    Check(run.windows.empty(), "/verysilent never shows a window; seen:" + Describe(run.windows));
    Check(ReadText(folder + L"\\tipo.txt") == L"Admin", "the installer got the folder and /type=Admin");
    Check(InstallLocation() == folder + L"\\", "the product's uninstall entry names the folder");
    Check(RememberedChoice(L"rbRede") == 1 && RememberedChoice(L"cbServ") == 0, "the admin mode is remembered");
    Check(!AnyPrivateFolderLeft(), "no private folder is left behind");
    const std::wstring log = ReadText(logFile);
    for (const std::wstring line : {
             L"Oru setup ",
             L"Start-up: UAC active: no",
             L"The carried installer is sound: ",
             L"Mode: admin (from /mode)",
             L"rbRede=1, cbServ=0",
             L"OruAdmin.exe: not running",
             L"Private folder: ",
             L"\\\\setup_oru_.exe /dir=\\x22C:\\\\Oru Silencioso\\x22 /silent /type=Admin\"",
             L"The installer ended with exit code 0 after ",
             L"Firewall entry \"Oru Admin\" for \"C:\\\\Oru Silencioso\\\\OruAdmin.exe\": ",
             L"Outcome: installed",
             L"Exit code 0",
         }) {
        Check(LogHas(log, line), "the log tells: " + oru::support::WideToUtf8(line));
    }
}

void AFailingInstallerGivesItsCode(const std::wstring& exe, const std::wstring& logFile) {
    SetEnvironmentVariableW(L"ORU_DEMO_EXIT", L"7");
    const Outcome run = RunAsDeployed(exe, L"/verysilent \"/dir=C:\\Oru Falha\" \"/log=" + logFile + L"\"");
    SetEnvironmentVariableW(L"ORU_DEMO_EXIT", nullptr);
    Check(run.ended && run.exitCode == 7,
          "a failing installer's exit code comes back (got " + std::to_string(run.exitCode) + ")");
    Check(run.windows.empty(), "and no message box tells it; seen:" + Describe(run.windows));
    const std::wstring log = ReadText(logFile);
    Check(LogHas(log, L"The installer ended with exit code 7 after "), "the log shows the installer's code");
    Check(LogHas(log, L"Outcome: not installed: the installer failed") && LogHas(log, L"Exit code 7"),
          "and the outcome");
    Check(!LogHas(log, L"Firewall entry ") && LogHas(log, L"No firewall entries: the product was not installed"),
          "no firewall entry for a folder the installer did not fill");
}

void ABadModeInstallsNothing(const std::wstring& exe, const std::wstring& logFile) {
    const Outcome run =
        RunAsDeployed(exe, L"/verysilent /mode=servidor \"/dir=C:\\Oru Nunca\" \"/log=" + logFile + L"\"");
    Check(run.ended && run.exitCode == 160, "a bad /mode= ends with 160 (got " + std::to_string(run.exitCode) + ")");
    Check(run.windows.empty(), "without a message box; seen:" + Describe(run.windows));
    Check(!Exists(L"C:\\Oru Nunca"), "and installs nothing");
    Check(LogHas(ReadText(logFile), L"Bad command line: \"/mode=servidor\": the mode must be local, server or admin"),
          "the log says why");
}

void SilentShowsItsProgressAndCloses(const std::wstring& exe, const std::wstring& logFile,
                                     const std::wstring& picture) {
    // Long enough for the window to be seen while the installer runs.
    SetEnvironmentVariableW(L"ORU_DEMO_SECONDS", L"3");
    const Outcome run = RunAsDeployed(exe, L"/silent \"/dir=C:\\Oru Progresso\" \"/log=" + logFile + L"\"", picture);
    SetEnvironmentVariableW(L"ORU_DEMO_SECONDS", nullptr);
    Check(run.ended && run.exitCode == 0,
          "/silent ends by itself with exit code 0 (got " + std::to_string(run.exitCode) + ")");
    Check(run.sawProgress, "its small window shows the installing phase; seen:" + Describe(run.windows));
    Check(std::all_of(run.windows.begin(), run.windows.end(),
                      [](const std::wstring& w) { return w.starts_with(L"OruContainer "); }),
          "and nothing else: no wizard page, no message; seen:" + Describe(run.windows));
    Check(ReadText(L"C:\\Oru Progresso\\tipo.txt") == L"Admin", "without /mode, the mode an earlier run remembered");
}

// The log's path comes from the command line of an elevated program: a file
// with another name elsewhere (a hard link) must not be written through.
void ALogThatCannotBeWrittenStopsNothing(const std::wstring& exe, const std::wstring& folder) {
    const std::wstring victim = folder + L"victim.txt";
    const std::wstring link = folder + L"linked.log";
    {
        const UniqueHandle file(CreateFileW(victim.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
        DWORD written = 0;
        WriteFile(file.get(), "intact", 6, &written, nullptr);
    }
    Check(CreateHardLinkW(link.c_str(), victim.c_str(), nullptr) != FALSE, "a hard link to another file is made");
    const Outcome run =
        RunAsDeployed(exe, L"/verysilent \"/dir=C:\\Oru Silencioso\" /mode=admin \"/log=" + link + L"\"");
    Check(run.ended && run.exitCode == 0,
          "a log that cannot be written stops nothing (got " + std::to_string(run.exitCode) + ")");
    Check(ReadText(victim) == L"intact", "and the file behind the hard link is not written to");
}

// A copy started with "ELEV" was started elevated by one without rights,
// whose caller chose the path: it makes no file there, so that the log cannot
// create a file only an administrator may (a script in the Startup folder).
void AnElevatedCopyMakesNoLogFile(const std::wstring& exe, const std::wstring& folder) {
    const std::wstring log = folder + L"made-by-elevated-copy.log";
    const Outcome run = RunAsDeployed(exe, L"ELEV /verysilent /mode=servidor \"/log=" + log + L"\"");
    Check(run.ended && run.exitCode == 160,
          "started with ELEV and a bad option: 160 (got " + std::to_string(run.exitCode) + ")");
    Check(!Exists(log), "and no log file is made by the elevated copy");
}

}  // namespace

void RunUnattendedScenarios(const std::wstring& exe, const std::wstring& folder) {
    VerySilentInstallsWithoutAWindow(exe, folder + L"verysilent.log");
    AFailingInstallerGivesItsCode(exe, folder + L"failing.log");
    ABadModeInstallsNothing(exe, folder + L"bad-mode.log");
    SilentShowsItsProgressAndCloses(exe, folder + L"silent.log", folder + L"silent.bmp");
    ALogThatCannotBeWrittenStopsNothing(exe, folder);
    AnElevatedCopyMakesNoLogFile(exe, folder);
}

}  // namespace e2e
