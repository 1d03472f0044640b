#include "unattended_scenarios.h"

#include <windows.h>

#include <algorithm>
#include <chrono>
#include <iterator>
#include <string>
#include <utility>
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

// How the program's first window is asked to show: a deployment agent
// running as SYSTEM starts it hidden, with no console.
enum class Shown { Hidden, Normal };

bool Launch(const std::wstring& exe, const std::wstring& arguments, Shown shown, PROCESS_INFORMATION& process) {
    std::wstring commandLine = L"\"" + exe + L"\" " + arguments;
    STARTUPINFOW startup{sizeof startup};
    if (shown == Shown::Hidden) {
        startup.dwFlags = STARTF_USESHOWWINDOW;
        startup.wShowWindow = SW_HIDE;
    }
    return CreateProcessW(exe.c_str(), commandLine.data(), nullptr, nullptr, FALSE,
                          shown == Shown::Hidden ? CREATE_NO_WINDOW : 0, nullptr, nullptr, &startup, &process) != FALSE;
}

// Waits for a started program (a minute at most), looking at its windows
// meanwhile; nothing is ever pressed. A picture of the progress window goes
// to picture, when given.
Outcome WaitAsDeployed(const PROCESS_INFORMATION& process, const std::wstring& picture = L"") {
    Outcome outcome;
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

// Starts the program as a deployment tool does and waits for it.
Outcome RunAsDeployed(const std::wstring& exe, const std::wstring& arguments, Shown shown = Shown::Hidden,
                      const std::wstring& picture = L"") {
    PROCESS_INFORMATION process{};
    if (!Launch(exe, arguments, shown, process)) return {};
    const StartedProcess started(process);
    return WaitAsDeployed(process, picture);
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
             L"\\\\setup_oru_.exe /dir=\\x22C:\\\\Oru Silencioso\\x22 /silent /type=Admin /VERYSILENT "
             L"/SUPPRESSMSGBOXES /NORESTART\"",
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
    const Outcome run =
        RunAsDeployed(exe, L"/silent \"/dir=C:\\Oru Progresso\" \"/log=" + logFile + L"\"", Shown::Normal, picture);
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

// The logs written without /log=, in the user's and the system's
// temporary folders.
std::vector<std::wstring> DefaultLogs() {
    wchar_t user[MAX_PATH];
    GetTempPathW(MAX_PATH, user);
    wchar_t windows[MAX_PATH];
    GetSystemWindowsDirectoryW(windows, MAX_PATH);
    std::vector<std::wstring> logs;
    for (const std::wstring& folder : {std::wstring(user), std::wstring(windows) + L"\\Temp\\"}) {
        WIN32_FIND_DATAW found;
        const HANDLE search = FindFirstFileW((folder + L"Oru-Setup-*.log").c_str(), &found);
        if (search == INVALID_HANDLE_VALUE) continue;
        do {
            logs.push_back(folder + found.cFileName);
        } while (FindNextFileW(search, &found));
        FindClose(search);
    }
    return logs;
}

// What the default logs made since before say, and how many there are.
std::pair<std::wstring, std::size_t> NewDefaultLogs(const std::vector<std::wstring>& before) {
    std::wstring text;
    std::size_t count = 0;
    for (const std::wstring& log : DefaultLogs()) {
        if (std::find(before.begin(), before.end(), log) != before.end()) continue;
        text += ReadText(log);
        ++count;
    }
    return {text, count};
}

// A folder as the log writes it: quoted, with its backslashes doubled.
std::wstring Logged(const std::wstring& folder) {
    std::wstring text = L"\"";
    for (const wchar_t c : folder) text += c == L'\\' ? std::wstring(L"\\\\") : std::wstring(1, c);
    return text + L"\"";
}

std::string Said(const Outcome& run) {
    return " (ended: " + std::string(run.ended ? "yes" : "no") + ", exit code " + std::to_string(run.exitCode) + ")";
}

// The line deployment scripts copy from every Inno Setup deployment.
void InnoSetupsLineInstalls(const std::wstring& exe, const std::wstring& logFile) {
    const std::wstring folder = L"C:\\Oru Inno";
    const Outcome run = RunAsDeployed(
        exe, L"/VERYSILENT /SUPPRESSMSGBOXES /NORESTART /SP- \"/LOG=" + logFile + L"\" \"/DIR=" + folder + L"\"");
    Check(run.ended && run.exitCode == 0, "Inno Setup's switches install" + Said(run));
    Check(run.windows.empty(), "with no window; seen:" + Describe(run.windows));
    Check(Exists(folder + L"\\OruAdmin.exe"), "into the folder /DIR= names");
    const std::wstring log = ReadText(logFile);
    for (const std::wstring line : {
             L"Option \"/SUPPRESSMSGBOXES\": taken: no message box is shown",
             L"Option \"/NORESTART\": taken: this program never restarts Windows itself",
             L"Option \"/SP-\": means nothing here: no question comes before the wizard",
             L" /VERYSILENT /SUPPRESSMSGBOXES /NORESTART\"",
             L"Outcome: installed",
         }) {
        Check(LogHas(log, line), "the /LOG= file tells: " + oru::support::WideToUtf8(line));
    }
}

// NSIS's and Windows Installer's silences, and options begun with '-',
// each with the log written without /log=.
void OtherSetupProgramsSilencesInstall(const std::wstring& exe) {
    const struct {
        std::wstring arguments;
        std::wstring folder;
    } cases[] = {
        {L"/S /D=C:\\Oru NSIS Teste", L"C:\\Oru NSIS Teste"},
        {L"/quiet /norestart \"/dir=C:\\Oru MSI\"", L"C:\\Oru MSI"},
        {L"-verysilent \"-dir=C:\\Oru Traco\"", L"C:\\Oru Traco"},
    };
    for (const auto& c : cases) {
        const std::string name = oru::support::WideToUtf8(c.arguments);
        const std::vector<std::wstring> before = DefaultLogs();
        const Outcome run = RunAsDeployed(exe, c.arguments);
        Check(run.ended && run.exitCode == 0, name + " installs" + Said(run));
        Check(run.windows.empty(), name + ": no window; seen:" + Describe(run.windows));
        Check(Exists(c.folder + L"\\OruAdmin.exe"), name + ": into its folder");
        const auto [log, count] = NewDefaultLogs(before);
        Check(count == 1, name + ": one new Oru-Setup-YYYYMMDD-HHMMSS.log in the temporary folder");
        Check(LogHas(log, L"Folder: " + Logged(c.folder) + L" (from /dir)") && LogHas(log, L"Mode: ") &&
                  LogHas(log, L"Outcome: installed") && LogHas(log, L"Exit code 0"),
              name + ": which tells the folder, the mode and the outcome");
    }
}

// A typo is refused, not guessed, and the log says to quote the folder.
void FolderTyposAreRefused(const std::wstring& exe, const std::wstring& folder) {
    const struct {
        const char* name;
        std::wstring arguments;
        std::wstring wrongFolder;
        std::wstring said;
    } cases[] = {
        {"an unquoted folder with a space", L"/verysilent /dir=C:\\Lojas\\Oru Teste", L"C:\\Lojas",
         L"Bad command line: \"Teste\": a word right after /dir=, the rest of a folder holding a space: quote the "
         L"folder"},
        {"no space after the closing quote", L"/verysilent /dir=\"C:\\Oru Colado\"/mode=server", L"C:\\Oru Colado",
         L"another option run into it: quote the folder"},
    };
    int n = 0;
    for (const auto& c : cases) {
        const std::wstring logFile = folder + L"typo-" + std::to_wstring(++n) + L".log";
        const Outcome run = RunAsDeployed(exe, c.arguments + L" \"/log=" + logFile + L"\"");
        Check(run.ended && run.exitCode == 160, std::string(c.name) + " ends with 160" + Said(run));
        Check(run.windows.empty(), std::string(c.name) + ": no message box; seen:" + Describe(run.windows));
        Check(!Exists(c.wrongFolder), std::string(c.name) + ": nothing is installed anywhere");
        Check(LogHas(ReadText(logFile), c.said), std::string(c.name) + ": the log says to quote the folder");
    }
    // The backslash before the closing quote escapes it: the system hands
    // /log= over inside the folder, and the log written without it tells.
    const std::wstring swallowed = folder + L"swallowed.log";
    const std::vector<std::wstring> before = DefaultLogs();
    const Outcome run = RunAsDeployed(exe, L"/verysilent /dir=\"C:\\Oru Barra\\\" \"/log=" + swallowed + L"\"");
    Check(run.ended && run.exitCode == 160, "a folder ending in a backslash ends with 160" + Said(run));
    Check(!Exists(swallowed), "the system gave its /log= to the folder");
    const auto [log, count] = NewDefaultLogs(before);
    Check(count == 1 && LogHas(log, L"Bad command line: ") && LogHas(log, L"a backslash before a closing quote"),
          "but the default log tells why nothing was installed");
}

// Two copies at once: the second ends at once, unattended or not.
void OneSetupAtATime(const std::wstring& exe, const std::wstring& folder) {
    const std::wstring firstLog = folder + L"first-copy.log";
    const std::wstring secondLog = folder + L"second-copy.log";
    SetEnvironmentVariableW(L"ORU_DEMO_SECONDS", std::to_wstring(Patience(15000) / 1000).c_str());
    PROCESS_INFORMATION first{};
    const bool started =
        Launch(exe, L"/verysilent \"/dir=C:\\Oru Dupla\" \"/log=" + firstLog + L"\"", Shown::Hidden, first);
    SetEnvironmentVariableW(L"ORU_DEMO_SECONDS", nullptr);
    Check(started, "the first copy starts");
    if (!started) return;
    const StartedProcess firstCopy(first);
    Check(WaitFor([&] { return LogHas(ReadText(firstLog), L"Running the installer: "); }, 60000),
          "the first copy runs the installer");
    // Wine has no private namespaces: there every copy takes the lock under
    // its global name, and says so.
    Check(LogHas(ReadText(firstLog), L"Could not make or open the setup's private namespace (Windows error ") &&
              LogHas(ReadText(firstLog),
                     L"); one setup at a time rests on a global name, which any user can take "
                     L"first"),
          "the first copy's log tells that its lock is a global name");

    const Outcome second = RunAsDeployed(exe, L"/verysilent \"/dir=C:\\Oru Dupla\" \"/log=" + secondLog + L"\"");
    Check(second.ended && second.exitCode == 1618, "a second unattended copy ends with 1618" + Said(second));
    Check(WaitForSingleObject(first.hProcess, 0) == WAIT_TIMEOUT, "while the first still installs");
    const std::wstring told = ReadText(secondLog);
    Check(LogHas(told, L"Another copy of the setup program is installing; nothing was installed") &&
              !LogHas(told, L"Running the installer"),
          "and its log says why it installed nothing");

    PROCESS_INFORMATION wizard{};
    if (Launch(exe, L"NOELEV", Shown::Normal, wizard)) {
        const StartedProcess third(wizard);
        HWND box = nullptr;
        Check(WaitFor([&] { return (box = TopWindow(wizard.dwProcessId, L"#32770")) != nullptr; }, 30000) &&
                  Shows(box, L"O programa de instalação do Oru já está em execução."),
              "a wizard started meanwhile says another copy is running");
        Check(TopWindow(wizard.dwProcessId, L"OruContainer") == nullptr, "and shows no wizard");
        if (box != nullptr) PostMessageW(box, WM_COMMAND, IDOK, 0);
        const bool ended = WaitForSingleObject(wizard.hProcess, Patience(10000)) == WAIT_OBJECT_0;
        DWORD code = 0;
        GetExitCodeProcess(wizard.hProcess, &code);
        Check(ended && code == 1618, "and ends with 1618 (got " + std::to_string(code) + ")");
        if (WaitForSingleObject(wizard.hProcess, 0) == WAIT_TIMEOUT) TerminateProcess(wizard.hProcess, 1);
    }
    const Outcome firstRun = WaitAsDeployed(first);
    Check(firstRun.ended && firstRun.exitCode == 0, "the first copy installs" + Said(firstRun));
}

void CancelarEndsWithTheUserExitCode(const std::wstring& exe) {
    const std::vector<std::wstring> before = DefaultLogs();
    Program program = Start(exe);
    if (program.window == nullptr) return;
    ClickLink(Child(program.window, L"Cancelar"));
    ExpectExit(program, "Cancelar before installing", kLeftBeforeInstalling);
    const auto [log, count] = NewDefaultLogs(before);
    Check(count == 1 && LogHas(log, L"Outcome: nothing installed: the wizard was left before installing") &&
              LogHas(log, L"Exit code 1602"),
          "the wizard's default log tells the outcome");
}

void ARestartTheInstallerAsksForIsPassedOn(const std::wstring& exe, const std::wstring& logFile) {
    SetEnvironmentVariableW(L"ORU_DEMO_EXIT", L"3010");
    const Outcome run =
        RunAsDeployed(exe, L"/verysilent \"/dir=C:\\Oru Reinicio\" /mode=server \"/log=" + logFile + L"\"");
    SetEnvironmentVariableW(L"ORU_DEMO_EXIT", nullptr);
    Check(run.ended && run.exitCode == 3010, "an installer's 3010 is passed on" + Said(run));
    Check(run.windows.empty(), "with no window; seen:" + Describe(run.windows));
    const std::wstring log = ReadText(logFile);
    for (const std::wstring line : {
             L"The installer succeeded; Windows must restart to complete the installation",
             L"Firewall entry \"Oru Servidor\" for \"C:\\\\Oru Reinicio\\\\OruServ.exe\": added",
             L"Outcome: installed; Windows must restart to complete the installation",
             L"Exit code 3010",
         }) {
        Check(LogHas(log, line), "the log tells: " + oru::support::WideToUtf8(line));
    }
    Check(!LogHas(log, L"the installer failed"), "and not that the installer failed");
}

// As on a PC whose firewall component is missing: the automation object the
// entries are added through is not registered. Put back when the run ends.
class FirewallUnregistered {
public:
    FirewallUnregistered() {
        wchar_t classId[64] = {};
        DWORD size = sizeof classId;
        if (RegGetValueW(HKEY_LOCAL_MACHINE, kClassKey, nullptr, RRF_RT_REG_SZ, nullptr, classId, &size) ==
            ERROR_SUCCESS) {
            classId_ = classId;
            Check(RegDeleteTreeW(HKEY_LOCAL_MACHINE, kProgIdKey) == ERROR_SUCCESS, "the firewall is unregistered");
        }
    }
    ~FirewallUnregistered() {
        if (classId_.empty()) return;
        RegSetKeyValueW(HKEY_LOCAL_MACHINE, kClassKey, nullptr, REG_SZ, classId_.c_str(),
                        static_cast<DWORD>((classId_.size() + 1) * sizeof(wchar_t)));
    }
    FirewallUnregistered(const FirewallUnregistered&) = delete;
    FirewallUnregistered& operator=(const FirewallUnregistered&) = delete;

private:
    static constexpr const wchar_t* kProgIdKey = L"Software\\Classes\\HNetCfg.FwMgr";
    static constexpr const wchar_t* kClassKey = L"Software\\Classes\\HNetCfg.FwMgr\\CLSID";
    std::wstring classId_;
};

void AFirewallEntryNotAddedFailsTheRun(const std::wstring& exe, const std::wstring& logFile) {
    Outcome run;
    {
        const FirewallUnregistered unregistered;
        run = RunAsDeployed(exe, L"/verysilent \"/dir=C:\\Oru Sem Firewall\" /mode=admin \"/log=" + logFile + L"\"");
    }
    Check(run.ended && run.exitCode == 1603, "a firewall entry not added ends with 1603" + Said(run));
    Check(Exists(L"C:\\Oru Sem Firewall\\OruAdmin.exe"), "after the installation");
    const std::wstring log = ReadText(logFile);
    Check(LogHas(log, L"Firewall entry \"Oru Admin\" for \"C:\\\\Oru Sem Firewall\\\\OruAdmin.exe\": not added: "),
          "the log names the entry and the error");
    Check(LogHas(log, L"Outcome: installed, but a firewall entry was not added") && LogHas(log, L"Exit code 1603"),
          "and the outcome");
}

}  // namespace

void RunUnattendedScenarios(const std::wstring& exe, const std::wstring& folder) {
    VerySilentInstallsWithoutAWindow(exe, folder + L"verysilent.log");
    AFailingInstallerGivesItsCode(exe, folder + L"failing.log");
    ABadModeInstallsNothing(exe, folder + L"bad-mode.log");
    SilentShowsItsProgressAndCloses(exe, folder + L"silent.log", folder + L"silent.bmp");
    ALogThatCannotBeWrittenStopsNothing(exe, folder);
    AnElevatedCopyMakesNoLogFile(exe, folder);
    InnoSetupsLineInstalls(exe, folder + L"inno.log");
    OtherSetupProgramsSilencesInstall(exe);
    FolderTyposAreRefused(exe, folder);
    OneSetupAtATime(exe, folder);
    CancelarEndsWithTheUserExitCode(exe);
    ARestartTheInstallerAsksForIsPassedOn(exe, folder + L"restart.log");
    AFirewallEntryNotAddedFailsTheRun(exe, folder + L"no-firewall.log");
}

}  // namespace e2e
