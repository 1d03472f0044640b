/*
 * Runs the real setup as a deployment tool would, silent and logging to files under folder, and
 * checks what happens across kills, retries, orphaned installers and uninstalls. Running
 * installers are counted by process name, and log lines are matched, some of them
 * case-insensitively. Environment variables tell the demo installer and uninstaller how long to
 * run and with which exit code. The scenarios share the one product folder and the machine's
 * install state, so their order matters: the killed run and the orphan leave the product
 * installed, the first uninstall removes it, the nothing-installed check needs it gone, and the
 * failing-uninstaller check installs it again.
 */
#include "lifecycle_scenarios.h"

#include <windows.h>

#include <sddl.h>
#include <tlhelp32.h>

#include <string>
#include <vector>

#include "app/texts.h"
#include "deployed_run.h"
#include "driver_support.h"
#include "platform/win32/unique_handle.h"
#include "support/utf8_text.h"
#include "support/win32/local_memory.h"

namespace e2e {
namespace {

using oru::platform::win32::StartedProcess;
using oru::platform::win32::UniqueHandle;
using oru::support::win32::LocalMemory;

constexpr wchar_t kFolder[] = L"C:\\Oru Ciclo";

// The product installers running, by the name the setup writes them under.
std::vector<DWORD> InstallersRunning() {
    std::vector<DWORD> found;
    const UniqueHandle snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
    PROCESSENTRY32W entry{sizeof entry};
    // Walks the process snapshot from its first entry until Process32NextW reports no more, and
    // collects every process ID whose executable name matches the installer's without regard to
    // case.
    for (BOOL more = Process32FirstW(snapshot.get(), &entry); more; more = Process32NextW(snapshot.get(), &entry)) {
        if (lstrcmpiW(entry.szExeFile, L"setup_oru_.exe") == 0) found.push_back(entry.th32ProcessID);
    }
    return found;
}

// The system's folders' names come in either case.
std::wstring Lower(std::wstring text) {
    // Lowers the copy in place. The caller's string stays as it was.
    CharLowerBuffW(text.data(), static_cast<DWORD>(text.size()));
    return text;
}

// The quoted value a log line beginning with prefix gives, as it is written.
std::wstring LoggedValue(const std::wstring& log, const std::wstring& prefix) {
    const std::size_t at = log.find(prefix);
    if (at == std::wstring::npos) return {};
    const std::size_t from = at + prefix.size();
    // When no line break follows, find returns npos and substr clamps the length, so the value
    // runs to the end of the log.
    const std::wstring value = log.substr(from, log.find(L'\n', from) - from);
    return value.ends_with(L'\r') ? value.substr(0, value.size() - 1) : value;
}

// The next run removes an earlier run's private folder, or, when it cannot
// prove the folder is the setup's, leaves it and says so. Wine shows every
// file as owned by the user, never by the administrators, so there the
// folder is always left; Windows removes it.
bool ToldOfEarlierRun(const std::wstring& log, const std::wstring& loggedFolder) {
    // Both sides are lowered, so the match holds whatever case the log gives the folder's path.
    return LogHas(Lower(log), Lower(L"Removed the private folder an earlier run left: " + loggedFolder)) ||
           LogHas(Lower(log), Lower(L"Left the folder " + loggedFolder + L" an earlier run may have left: "));
}

std::wstring SystemTemp() {
    wchar_t windows[MAX_PATH];
    GetSystemWindowsDirectoryW(windows, MAX_PATH);
    // Builds the path from the system Windows directory rather than the user's temporary folder,
    // and ends it with a backslash so names can be appended.
    return std::wstring(windows) + L"\\Temp\\";
}

// A deployment agent's time-out: the setup is killed while its installer
// runs. The installer goes with it, and the next try cleans up after it and
// installs.
void AKilledSetupTakesItsInstallerWithIt(const std::wstring& exe, const std::wstring& folder) {
    const std::wstring killedLog = folder + L"killed.log";
    // For example, if Patience(60000) gives 60000, the installer is told to take 60 seconds, so it
    // is surely still running when the setup is killed.
    SetEnvironmentVariableW(L"ORU_DEMO_SECONDS", std::to_wstring(Patience(60000) / 1000).c_str());
    PROCESS_INFORMATION setup{};
    const bool started = Launch(exe, L"/verysilent \"/dir=" + std::wstring(kFolder) + L"\" \"/log=" + killedLog + L"\"",
                                Shown::Hidden, setup);
    SetEnvironmentVariableW(L"ORU_DEMO_SECONDS", nullptr);
    Check(started, "the setup starts");
    if (!started) return;
    const StartedProcess killed(setup);
    // Kills only after the log says the installer started and a process of that name is seen. A
    // kill before that would not test the installer going with the setup.
    Check(WaitFor([&] { return LogHas(ReadText(killedLog), L"Running the installer: "); }, 60000) &&
              WaitFor([] { return !InstallersRunning().empty(); }),
          "the setup runs its installer");
    TerminateProcess(setup.hProcess, 1);
    WaitForSingleObject(setup.hProcess, Patience(10000));
    // The count in the message is taken again when the message is built, so it shows how many were
    // left after the wait.
    Check(WaitFor([] { return InstallersRunning().empty(); }, 15000),
          "killing the setup ends its installer too (" + std::to_string(InstallersRunning().size()) + " left)");

    const std::wstring retryLog = folder + L"retry.log";
    const Outcome retry =
        RunAsDeployed(exe, L"/verysilent \"/dir=" + std::wstring(kFolder) + L"\" \"/log=" + retryLog + L"\"");
    Check(retry.ended && retry.exitCode == 0, "the next try installs" + Said(retry));
    // Reads the private folder from the killed run's own log. Its path is not known in advance,
    // and an empty value fails the check.
    const std::wstring killedFolder = LoggedValue(ReadText(killedLog), L"Private folder: ");
    Check(!killedFolder.empty() && ToldOfEarlierRun(ReadText(retryLog), killedFolder),
          "and its log tells of the private folder the killed run left");
}

// The private folder of an older setup killed part-way, which ran its
// installer outside any job: made as the setup makes it, for the
// administrators only, with the installer started from it.
bool StartAnOrphanedInstaller(const std::wstring& demoInstaller, const std::wstring& privateFolder,
                              PROCESS_INFORMATION& installer) {
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (!ConvertStringSecurityDescriptorToSecurityDescriptorW(L"O:BAD:P(A;OICI;FA;;;SY)(A;OICI;FA;;;BA)",
                                                              SDDL_REVISION_1, &descriptor, nullptr)) {
        return false;
    }
    const LocalMemory<void> heldDescriptor(descriptor);
    SECURITY_ATTRIBUTES attributes{sizeof attributes, descriptor, FALSE};
    const std::wstring program = privateFolder + L"\\setup_oru_.exe";
    // CreateDirectoryW fails when the folder already exists, and CopyFileW with TRUE fails when
    // the file does, so a folder left from an earlier test run makes this return false without
    // starting anything.
    if (!CreateDirectoryW(privateFolder.c_str(), &attributes) ||
        !CopyFileW(demoInstaller.c_str(), program.c_str(), TRUE))
        return false;
    std::wstring commandLine =
        L"\"" + program + L"\" /dir=\"C:\\Oru Antigo\" /silent /type=Servidor /VERYSILENT /SUPPRESSMSGBOXES";
    STARTUPINFOW startup{sizeof startup};
    // Asks for a long run so the orphan still lives through the refused run below. The variable is
    // cleared once CreateProcessW has returned.
    SetEnvironmentVariableW(L"ORU_DEMO_SECONDS", std::to_wstring(Patience(120000) / 1000).c_str());
    // Started with no job and no inherited handles, as the older setup would have left it.
    const bool started = CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                                        nullptr, &startup, &installer) != FALSE;
    SetEnvironmentVariableW(L"ORU_DEMO_SECONDS", nullptr);
    return started;
}

// An installer an earlier run left running would write into the same
// folder as a second one: the run ends as a second copy of the setup does.
void AnEarlierInstallerStillRunningStopsTheRun(const std::wstring& exe, const std::wstring& demoInstaller,
                                               const std::wstring& folder) {
    const std::wstring privateFolder = SystemTemp() + L"oru-setup-00000000a11ce0ff";
    PROCESS_INFORMATION orphan{};
    const bool started = StartAnOrphanedInstaller(demoInstaller, privateFolder, orphan);
    Check(started, "an installer an older setup left runs from its private folder");
    if (!started) return;
    const StartedProcess orphaned(orphan);

    const std::wstring refusedLog = folder + L"still-running.log";
    const Outcome refused =
        RunAsDeployed(exe, L"/verysilent \"/dir=" + std::wstring(kFolder) + L"\" \"/log=" + refusedLog + L"\"");
    Check(refused.ended && refused.exitCode == 1618, "a run meanwhile ends with 1618" + Said(refused));
    // Exactly one installer counted, and a zero wait that times out, show that the refused run
    // neither started a second installer nor ended the first.
    Check(InstallersRunning().size() == 1 && WaitForSingleObject(orphan.hProcess, 0) == WAIT_TIMEOUT,
          "without starting a second installer, and without touching the first");
    const std::wstring told = ReadText(refusedLog);
    Check(LogHas(Lower(told), Lower(L"Refused: the installer an earlier run started is still running: " +
                                    Logged(privateFolder + L"\\setup_oru_.exe"))) &&
              LogHas(told, L"Outcome: nothing installed: an earlier run's installer is still running") &&
              !LogHas(told, L"Running the installer"),
          "its log says why");

    // Ends the orphan so the next run can install. That run must then report the orphan's folder
    // as an earlier run's.
    TerminateProcess(orphan.hProcess, 1);
    WaitForSingleObject(orphan.hProcess, Patience(10000));
    const std::wstring afterLog = folder + L"after-orphan.log";
    const Outcome after =
        RunAsDeployed(exe, L"/verysilent \"/dir=" + std::wstring(kFolder) + L"\" \"/log=" + afterLog + L"\"");
    Check(after.ended && after.exitCode == 0, "once it has ended, a run installs" + Said(after));
    Check(ToldOfEarlierRun(ReadText(afterLog), Logged(privateFolder)), "and tells of the folder it ran from");
}

Outcome InstallInto(const std::wstring& exe, const std::wstring& log) {
    return RunAsDeployed(exe,
                         L"/verysilent /mode=server \"/dir=" + std::wstring(kFolder) + L"\" \"/log=" + log + L"\"");
}

bool ProductFilesThere() {
    const std::wstring folder = kFolder;
    // True when any one of the four files is present. A full uninstall must therefore remove all
    // of them.
    return Exists(folder + L"\\OruServ.exe") || Exists(folder + L"\\OruAdmin.exe") || Exists(folder + L"\\tipo.txt") ||
           Exists(folder + L"\\unins000.exe");
}

// The demo's uninstaller, as NSIS's and Inno Setup's do, runs a copy of
// itself from the temporary folder and returns at once; the copy takes its
// time (ORU_DEMO_SECONDS), so a setup that did not wait for it would end
// before the files go.
void UninstallRemovesTheProductAndWhatTheSetupAdded(const std::wstring& exe, const std::wstring& folder) {
    const Outcome installed = InstallInto(exe, folder + L"before-uninstall.log");
    Check(installed.ended && installed.exitCode == 0, "the product is installed" + Said(installed));
    Check(ProductFilesThere() && !InstallLocation().empty() && RememberedChoice(L"cbServ") == 1,
          "with its files, its uninstall entry and the setup's key");
    const std::wstring logFile = folder + L"uninstall.log";
    // Three seconds keeps the uninstaller's copy busy after the first process returns. The file
    // checks right after the exit then show that the setup waited for that copy.
    SetEnvironmentVariableW(L"ORU_DEMO_SECONDS", L"3");
    const Outcome run = RunAsDeployed(exe, L"/UNINSTALL /verysilent \"/log=" + logFile + L"\"");
    SetEnvironmentVariableW(L"ORU_DEMO_SECONDS", nullptr);
    Check(run.ended && run.exitCode == 0, "/uninstall /verysilent ends with 0" + Said(run));
    Check(run.windows.empty(), "without a window; seen:" + Describe(run.windows));
    Check(!ProductFilesThere(), "the installed files are gone when it ends");
    Check(InstallLocation().empty(), "and the product's uninstall entry");
    // Both choices reading -1 is taken as the setup's key being gone.
    Check(RememberedChoice(L"rbRede") == -1 && RememberedChoice(L"cbServ") == -1, "and the setup's own key");
    const std::wstring log = ReadText(logFile);
    const std::wstring servidor = Logged(std::wstring(kFolder) + L"\\OruServ.exe");
    const std::wstring admin = Logged(std::wstring(kFolder) + L"\\OruAdmin.exe");
    // Each expected line is checked on its own, so a failure names the missing line. The firewall
    // lines use the paths in the form Logged writes them.
    for (const std::wstring& line : std::vector<std::wstring>{
             L"OruAdmin.exe: not running",
             L"QuietUninstallString: ",
             L"Running the uninstaller: \"\\x22C:\\\\Oru Ciclo\\\\unins000.exe\\x22 /S\"",
             L"The uninstaller ended with exit code 0",
             std::wstring(L"Firewall entry \"Oru Servidor\" for ") + servidor + L": removed",
             std::wstring(L"Firewall entry \"Oru Admin\" for ") + admin + L": removed",
             L"Removed the setup's key HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Oru",
             L"Uninstalled",
             L"Exit code 0",
         }) {
        Check(LogHas(log, line), "the log tells: " + oru::support::WideToUtf8(line));
    }
}

void UninstallWithNothingInstalledEndsWith1605(const std::wstring& exe, const std::wstring& folder) {
    const std::wstring logFile = folder + L"nothing-to-uninstall.log";
    const Outcome run = RunAsDeployed(exe, L"/uninstall /verysilent \"/log=" + logFile + L"\"");
    Check(run.ended && run.exitCode == 1605, "/uninstall with nothing installed ends with 1605" + Said(run));
    Check(LogHas(ReadText(logFile),
                 L"Nothing to uninstall: there is no uninstall entry HKLM\\Software\\Microsoft\\"
                 L"Windows\\CurrentVersion\\Uninstall\\Oru_is1"),
          "and the log says why");

    // Without the silent switches someone is there: a box says it at the end.
    PROCESS_INFORMATION asked{};
    // Check returns nothing, so this both reports the failed launch and leaves the function.
    if (!Launch(exe, L"/uninstall", Shown::Normal, asked)) return Check(false, "/uninstall starts");
    const StartedProcess byHand(asked);
    HWND box = nullptr;
    // Dialog boxes use the standard #32770 window class. The wait finds the one that the uninstall
    // started.
    Check(WaitFor([&] { return (box = TopWindow(asked.dwProcessId, L"#32770")) != nullptr; }, 30000) &&
              Shows(box, oru::app::texts::UninstallEndedText(1605)),
          "/uninstall by hand says in a box that nothing is installed");
    // Posting IDOK closes the box the way its OK button would, and lets the process finish.
    if (box != nullptr) PostMessageW(box, WM_COMMAND, IDOK, 0);
    const bool ended = WaitForSingleObject(asked.hProcess, Patience(10000)) == WAIT_OBJECT_0;
    DWORD code = 0;
    GetExitCodeProcess(asked.hProcess, &code);
    Check(ended && code == 1605, "and ends with 1605 once it is closed (got " + std::to_string(code) + ")");
    // A process that did not end in time is killed, so it does not linger into the next scenario.
    if (!ended) TerminateProcess(asked.hProcess, 1);
}

// The product is still there after a failed uninstaller, so its firewall
// entries and the setup's key stay.
void AFailingUninstallerGivesItsCode(const std::wstring& exe, const std::wstring& folder) {
    const Outcome installed = InstallInto(exe, folder + L"before-failing-uninstall.log");
    Check(installed.ended && installed.exitCode == 0, "the product is installed again" + Said(installed));
    const std::wstring logFile = folder + L"failing-uninstall.log";
    // The demo uninstaller takes its exit code from this variable. It is cleared right after the
    // run, so the next uninstall succeeds.
    SetEnvironmentVariableW(L"ORU_DEMO_UNINSTALL_EXIT", L"9");
    const Outcome run = RunAsDeployed(exe, L"/uninstall /verysilent \"/log=" + logFile + L"\"");
    SetEnvironmentVariableW(L"ORU_DEMO_UNINSTALL_EXIT", nullptr);
    Check(run.ended && run.exitCode == 9, "a failing uninstaller's code comes back" + Said(run));
    Check(ProductFilesThere() && !InstallLocation().empty() && RememberedChoice(L"cbServ") == 1,
          "the product, its entry and the setup's key are still there");
    const std::wstring log = ReadText(logFile);
    // No line beginning "Firewall entry " may appear, which shows that no entry was touched while
    // the product stayed installed.
    Check(LogHas(log, L"The uninstaller ended with exit code 9") &&
              LogHas(log, L"The firewall entries and the setup's key stay: the product is still installed") &&
              !LogHas(log, L"Firewall entry ") && LogHas(log, L"Exit code 9"),
          "and the log says the firewall entries were kept");
    // Reuses the same log path. The check reads only the exit code and the files, not the log.
    const Outcome cleaned = RunAsDeployed(exe, L"/uninstall /verysilent \"/log=" + logFile + L"\"");
    Check(cleaned.ended && cleaned.exitCode == 0 && !ProductFilesThere(),
          "once it works, it uninstalls" + Said(cleaned));
}

}  // namespace

void RunLifecycleScenarios(const std::wstring& exe, const std::wstring& demoInstaller, const std::wstring& folder) {
    AKilledSetupTakesItsInstallerWithIt(exe, folder);
    AnEarlierInstallerStillRunningStopsTheRun(exe, demoInstaller, folder);
    UninstallRemovesTheProductAndWhatTheSetupAdded(exe, folder);
    UninstallWithNothingInstalledEndsWith1605(exe, folder);
    AFailingUninstallerGivesItsCode(exe, folder);
}

}  // namespace e2e
