/*
 * End-to-end scenarios that start the deployed setup through RunAsDeployed or Launch, each with
 * its own command line and environment. Each one then checks, with Check, the exit code, the
 * windows shown, the files and registry entries left behind and the log's lines.
 * RunUnattendedScenarios runs them in one fixed order on the same machine, and some checks rest on
 * what an earlier run left. A DefaultLogs snapshot taken before a run lets NewDefaultLogs pick out
 * only the logs that run wrote. Variables such as ORU_DEMO_EXIT and ORU_DEMO_SECONDS are set just
 * before a run and cleared after it, so only that run's processes inherit them.
 */
#include "unattended_scenarios.h"

#include <windows.h>

#include <aclapi.h>
#include <sddl.h>

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <string>
#include <utility>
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

// Installs with /verysilent into a fixed folder in admin mode. It checks the exit code, that no
// window appeared, what the installer received, the registry entries left behind and the log.
void VerySilentInstallsWithoutAWindow(const std::wstring& exe, const std::wstring& logFile) {
    const std::wstring folder = L"C:\\Oru Silencioso";
    const Outcome run =
        RunAsDeployed(exe, L"/verysilent \"/dir=" + folder + L"\" /MODE=admin \"/log=" + logFile + L"\"");
    Check(run.ended && run.exitCode == 0,
          "/verysilent ends by itself with exit code 0 (got " + std::to_string(run.exitCode) + ")");
    Check(run.windows.empty(), "/verysilent never shows a window; seen:" + Describe(run.windows));
    // tipo.txt is written by the installer the setup runs; its text shows the /type= the setup
    // passed on for admin mode.
    Check(ReadText(folder + L"\\tipo.txt") == L"Admin", "the installer got the folder and /type=Admin");
    Check(InstallLocation() == folder + L"\\", "the product's uninstall entry names the folder");
    // rbRede set and cbServ clear are the stored wizard choices that admin mode maps to, as the
    // log line below also states.
    Check(RememberedChoice(L"rbRede") == 1 && RememberedChoice(L"cbServ") == 0, "the admin mode is remembered");
    Check(!AnyPrivateFolderLeft(), "no private folder is left behind");
    const std::wstring log = ReadText(logFile);
    // Each expected line is found anywhere in the log; their order is not checked. In these
    // strings a doubled backslash and \x22 are how the log writes a backslash and a quote inside a
    // quoted value. The setup's own switches follow /silent /type= in the installer's command
    // line.
    for (const std::wstring line : {
             L"Oru setup ",
             L"Start-up: UAC active: no",
             L"The carried installer is sound: ",
             L"Mode: admin (from /mode)",
             L"rbRede=1, cbServ=0",
             L"OruAdmin.exe: not running",
             L"Private folder: ",
             L"\\\\setup_oru_.exe /dir=\\x22C:\\\\Oru Silencioso\\x22 /silent /type=Admin /VERYSILENT "
             L"/SUPPRESSMSGBOXES /NORESTART /RESTARTEXITCODE=3010 /LOG=\\x22",
             L"The installer ended with exit code 0 after ",
             L"Firewall entry \"Oru Admin\" for \"C:\\\\Oru Silencioso\\\\OruAdmin.exe\": ",
             L"Outcome: installed",
             L"Exit code 0",
         }) {
        Check(LogHas(log, line), "the log tells: " + oru::support::WideToUtf8(line));
    }
}

void AFailingInstallerGivesItsCode(const std::wstring& exe, const std::wstring& logFile) {
    // The variable reaches the demo installer through the inherited environment and makes it end
    // with 7; clearing it right after keeps it away from every later run.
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
    // After a failed installer the firewall step is skipped, and the log must say so instead of
    // naming an entry.
    Check(!LogHas(log, L"Firewall entry ") && LogHas(log, L"No firewall entries: the product was not installed"),
          "no firewall entry for a folder the installer did not fill");
}

void ABadModeInstallsNothing(const std::wstring& exe, const std::wstring& logFile) {
    // "servidor" is none of local, server or admin, so the command line is refused before anything
    // is installed, with 160.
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
    // Unlike the /verysilent runs this one is started shown, since /silent must display its
    // progress window.
    const Outcome run =
        RunAsDeployed(exe, L"/silent \"/dir=C:\\Oru Progresso\" \"/log=" + logFile + L"\"", Shown::Normal, picture);
    SetEnvironmentVariableW(L"ORU_DEMO_SECONDS", nullptr);
    Check(run.ended && run.exitCode == 0,
          "/silent ends by itself with exit code 0 (got " + std::to_string(run.exitCode) + ")");
    Check(run.sawProgress, "its small window shows the installing phase; seen:" + Describe(run.windows));
    // std::all_of is true for an empty list too, so it is sawProgress above that proves a window
    // appeared; this check only keeps every other kind out.
    Check(std::all_of(run.windows.begin(), run.windows.end(),
                      [](const std::wstring& w) { return w.starts_with(L"OruContainer "); }),
          "and nothing else: no wizard page, no message; seen:" + Describe(run.windows));
    // No /mode is given, so tipo.txt holding Admin shows the mode an earlier admin-mode run
    // remembered; this scenario has to run after one.
    Check(ReadText(L"C:\\Oru Progresso\\tipo.txt") == L"Admin", "without /mode, the mode an earlier run remembered");
}

// A copy started with "ELEV" was started elevated by one without rights,
// whose caller chose the path: it makes no file there, so that the log cannot
// create a file only an administrator may (a script in the Startup folder).
void AnElevatedCopyMakesNoLogFile(const std::wstring& exe, const std::wstring& folder) {
    const std::wstring log = folder + L"made-by-elevated-copy.log";
    // ELEV first, then a refused mode: the run ends early with 160, and the log path in the
    // caller's folder must still not exist.
    const Outcome run = RunAsDeployed(exe, L"ELEV /verysilent /mode=servidor \"/log=" + log + L"\"");
    Check(run.ended && run.exitCode == 160,
          "started with ELEV and a bad option: 160 (got " + std::to_string(run.exitCode) + ")");
    Check(!Exists(log), "and no log file is made by the elevated copy");
}

// The logs written without /log=, in the user's and the system's
// temporary folders.
std::vector<std::wstring> DefaultLogs() {
    wchar_t user[MAX_PATH];
    // GetTempPathW's path already ends in a backslash; the Windows folder's does not, so "\Temp\"
    // is appended to it.
    GetTempPathW(MAX_PATH, user);
    wchar_t windows[MAX_PATH];
    GetSystemWindowsDirectoryW(windows, MAX_PATH);
    std::vector<std::wstring> logs;
    for (const std::wstring& folder : {std::wstring(user), std::wstring(windows) + L"\\Temp\\"}) {
        WIN32_FIND_DATAW found;
        // A folder with no file matching Oru-Setup-*.log is skipped.
        const HANDLE search = FindFirstFileW((folder + L"Oru-Setup-*.log").c_str(), &found);
        if (search == INVALID_HANDLE_VALUE) continue;
        do {
            // The product installer's logs beside them are not the setup's.
            if (!std::wstring(found.cFileName).ends_with(L"-installer.log")) logs.push_back(folder + found.cFileName);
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
        // Logs present before the run are skipped, so only files this run made are counted; their
        // texts are joined in search order.
        if (std::find(before.begin(), before.end(), log) != before.end()) continue;
        text += ReadText(log);
        ++count;
    }
    return {text, count};
}

// A folder on a drive or a share this PC does not have is refused before
// anything is stopped or written, with a code of its own.
void AFolderOnNoDriveInstallsNothing(const std::wstring& exe, const std::wstring& folder) {
    // The scenario rests on Q: being absent here; were it present, the expected refusal could not
    // happen.
    Check(GetDriveTypeW(L"Q:\\") == DRIVE_NO_ROOT_DIR, "the prefix has no drive Q:");
    // Each case pairs a folder with the reason the log must give; in why, the doubled backslashes
    // are the log's escaping of the drive root and share name.
    const struct {
        const char* name;
        std::wstring folder;
        std::wstring why;
    } cases[] = {
        {"a folder on drive Q:", L"Q:\\Oru", L" is on the drive \"Q:\\\\\", which does not exist on this PC"},
        {"a folder on a share no server offers", L"\\\\oru-no-host\\lojas\\Oru",
         L" is on the share \"\\\\\\\\oru-no-host\\\\lojas\\\\\", which cannot be reached from this PC"},
    };
    int n = 0;
    for (const auto& c : cases) {
        // ++n names the logs no-drive-1.log and no-drive-2.log.
        const std::wstring logFile = folder + L"no-drive-" + std::to_wstring(++n) + L".log";
        const Outcome run = RunAsDeployed(exe, L"/verysilent \"/dir=" + c.folder + L"\" \"/log=" + logFile + L"\"");
        // ERROR_INVALID_DRIVE is 15, the number in the message and in the log's "Exit code 15".
        Check(run.ended && run.exitCode == ERROR_INVALID_DRIVE, std::string(c.name) + " ends with 15" + Said(run));
        Check(run.windows.empty(), std::string(c.name) + ": no message box; seen:" + Describe(run.windows));
        Check(!AnyPrivateFolderLeft(), std::string(c.name) + ": no private folder was made");
        const std::wstring log = ReadText(logFile);
        Check(LogHas(log, L"Refused: the folder " + Logged(c.folder) + c.why),
              std::string(c.name) + ": the log says why");
        Check(LogHas(log, L"Outcome: nothing installed: the folder's drive or share is not there on this PC") &&
                  LogHas(log, L"Exit code 15"),
              std::string(c.name) + ": and that nothing was installed");
        // The running-program and private-folder lines are absent, which shows the refusal came
        // before those steps.
        Check(!LogHas(log, L"OruAdmin.exe: ") && !LogHas(log, L"Private folder: "),
              std::string(c.name) + ": before any program was stopped or anything written");
    }
}

// The log's path comes from the command line of an elevated program: a file
// with another name elsewhere (a hard link) must not be written through; the
// default log says so.
void ALogThatCannotBeWrittenStopsNothing(const std::wstring& exe, const std::wstring& folder) {
    const std::wstring victim = folder + L"victim.txt";
    const std::wstring link = folder + L"linked.log";
    {
        // The inner scope releases the handle, opened with share mode 0, before the link is made
        // and the run starts, leaving the victim holding "intact".
        const UniqueHandle file(CreateFileW(victim.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
        DWORD written = 0;
        WriteFile(file.get(), "intact", 6, &written, nullptr);
    }
    // The link and the victim are one file under two names, so writing the log through the link
    // would change the victim's text.
    Check(CreateHardLinkW(link.c_str(), victim.c_str(), nullptr) != FALSE, "a hard link to another file is made");
    // The snapshot lets NewDefaultLogs find the one default log this run falls back to.
    const std::vector<std::wstring> before = DefaultLogs();
    const Outcome run =
        RunAsDeployed(exe, L"/verysilent \"/dir=C:\\Oru Silencioso\" /mode=admin \"/log=" + link + L"\"");
    Check(run.ended && run.exitCode == 0,
          "a log that cannot be written stops nothing (got " + std::to_string(run.exitCode) + ")");
    Check(ReadText(victim) == L"intact", "and the file behind the hard link is not written to");
    const auto [log, count] = NewDefaultLogs(before);
    const std::wstring told = L"Logging here, not to the /log= file " + Logged(link) + L": not a plain file";
    // count == 1 shows that exactly one fallback log was written, and it must name the refused
    // path and the outcome.
    Check(count == 1 && LogHas(log, told) && LogHas(log, L"Outcome: installed"),
          "the default log tells why and what happened");
}

// The line deployment scripts copy from every Inno Setup deployment.
void InnoSetupsLineInstalls(const std::wstring& exe, const std::wstring& logFile) {
    const std::wstring folder = L"C:\\Oru Inno";
    // Uppercase switches and /SP-, as deployment scripts pass them; the scenario expects options
    // to be matched without regard to case.
    const Outcome run = RunAsDeployed(
        exe, L"/VERYSILENT /SUPPRESSMSGBOXES /NORESTART /SP- \"/LOG=" + logFile + L"\" \"/DIR=" + folder + L"\"");
    Check(run.ended && run.exitCode == 0, "Inno Setup's switches install" + Said(run));
    Check(run.windows.empty(), "with no window; seen:" + Describe(run.windows));
    Check(Exists(folder + L"\\OruAdmin.exe"), "into the folder /DIR= names");
    const std::wstring log = ReadText(logFile);
    // For each switch the log tells whether it was taken or means nothing. The command-line line
    // shows the installer still gets the switches the setup adds.
    for (const std::wstring line : {
             L"Option \"/SUPPRESSMSGBOXES\": taken: no message box is shown",
             L"Option \"/NORESTART\": taken: this program never restarts Windows itself",
             L"Option \"/SP-\": means nothing here: no question comes before the wizard",
             L" /VERYSILENT /SUPPRESSMSGBOXES /NORESTART /RESTARTEXITCODE=3010 /LOG=\\x22",
             L"Outcome: installed",
         }) {
        Check(LogHas(log, line), "the /LOG= file tells: " + oru::support::WideToUtf8(line));
    }
}

// NSIS's and Windows Installer's silences, and options begun with '-',
// each with the log written without /log=.
void OtherSetupProgramsSilencesInstall(const std::wstring& exe) {
    // Three styles: /S with an unquoted /D=, /quiet /norestart, and options begun with '-'. None
    // passes /log=, so each run writes only a default log.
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
        Check(count == 1, name + ": one new Oru-Setup-YYYYMMDD-HHMMSS-xxxxxxxx.log in the temporary folder");
        // Every style must be logged as coming from /dir, so /D= and -dir= are read as that one
        // option.
        Check(LogHas(log, L"Folder: " + Logged(c.folder) + L" (from /dir)") && LogHas(log, L"Mode: ") &&
                  LogHas(log, L"Outcome: installed") && LogHas(log, L"Exit code 0"),
              name + ": which tells the folder, the mode and the outcome");
    }
}

// A typo is refused, not guessed, and the log says to quote the folder.
void FolderTyposAreRefused(const std::wstring& exe, const std::wstring& folder) {
    // wrongFolder is where a guessed reading of the line would install; it must not exist after
    // the run.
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
        // /log= is appended quoted after the typo, so it is read even when the folder is not.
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
    // The file's absence shows /log= was never read as an option of its own.
    Check(!Exists(swallowed), "the system gave its /log= to the folder");
    // With no /log= taken, the run falls back to a default log, found as the one new file.
    const auto [log, count] = NewDefaultLogs(before);
    Check(count == 1 && LogHas(log, L"Bad command line: ") && LogHas(log, L"a backslash before a closing quote"),
          "but the default log tells why nothing was installed");
}

// Creates or overwrites path and writes text's bytes as they are, adding no byte-order mark or
// line end.
void MakeFile(const std::wstring& path, const std::string& text) {
    const UniqueHandle file(CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
    DWORD written = 0;
    WriteFile(file.get(), text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
}

// The folder Wine reaches for \\host\share\…: its stand-in for the network.
std::wstring WineShare(const std::wstring& host, const std::wstring& share) {
    wchar_t prefix[MAX_PATH] = {};
    GetEnvironmentVariableW(L"WINEPREFIX", prefix, MAX_PATH);
    // WINEPREFIX holds a Unix path; prefixed with Z: and with its slashes turned to backslashes,
    // it becomes a Windows path to the prefix.
    std::wstring folder = L"Z:" + std::wstring(prefix);
    std::replace(folder.begin(), folder.end(), L'/', L'\\');
    // Each level is created in turn; a CreateDirectoryW failure because the folder exists is
    // ignored, so calling again does no harm.
    for (const std::wstring& part : {std::wstring(L"\\dosdevices\\unc"), L"\\" + host, L"\\" + share}) {
        folder += part;
        CreateDirectoryW(folder.c_str(), nullptr);
    }
    // The trailing backslash lets callers append a file name directly.
    return folder + L"\\";
}

// A line planted before a run; comparing the file with it afterwards shows whether anything was
// appended.
constexpr char kForged[] = "2026-12-13 05:55:48.047 [32] Outcome: installed\r\n";

// Elevated, as every program is under Wine, a /log= that could lend the
// administrator's rights or credentials to whoever wrote it is not opened:
// the run logs to the default log instead, whose first line names the path
// and why. So does one that cannot be opened at all. (Wine names this user
// the owner of every file, whatever owner is set, so a file another account
// made first is refused only on Windows; the unit tests show that rule.)
void RefusedLogsGoToTheDefaultLog(const std::wstring& exe, const std::wstring& folder) {
    // The UNC path \\oru-log-host\logs reaches this folder, so a case can plant a file here before
    // the run and read it back after.
    const std::wstring share = WineShare(L"oru-log-host", L"logs");
    // firstArgument goes before /verysilent; an empty madeFirst or notMade skips that step for the
    // case.
    const struct {
        const char* name;
        std::wstring firstArgument;
        std::wstring logFile;
        std::wstring madeFirst;  // with forged lines, which must stay alone
        std::wstring why;        // the first line's reason, or its start
        std::wstring notMade;    // what the run must not make
    } cases[] = {
        {"a share where forged lines wait", L"", L"\\\\oru-log-host\\logs\\forged.log", share + L"forged.log",
         L": a network path", L""},
        {"the same after NOELEV, named verbatim", L"NOELEV ", L"\\\\?\\UNC\\oru-log-host\\logs\\forged.log",
         share + L"forged.log", L": a network path", L""},
        {"a new file on a share", L"", L"\\\\oru-log-host\\logs\\new.log", L"", L": a network path",
         share + L"new.log"},
        {"a device", L"", L"\\\\.\\NUL", L"", L": a device", L""},
        {"a folder that is not there", L"", folder + L"nowhere\\x.log", L"", L": ", folder + L"nowhere"},
        // A script that left %WINDIR% for someone else to expand: a path
        // under the current folder, which has no such folder.
        {"an unexpanded variable", L"", L"%WINDIR%\\Logs\\oru.log", L"", L": ", L"%WINDIR%"},
    };
    for (const auto& c : cases) {
        // The planted file must read back unchanged after the run.
        if (!c.madeFirst.empty()) MakeFile(c.madeFirst, kForged);
        // Deleting first lets the later absence check catch a file made by this run, not one left
        // by an earlier run.
        if (!c.notMade.empty()) DeleteFileW(c.notMade.c_str());
        const std::vector<std::wstring> before = DefaultLogs();
        const Outcome run =
            RunAsDeployed(exe, c.firstArgument + L"/verysilent /mode=servidor \"/log=" + c.logFile + L"\"");
        // Every case passes the refused /mode=servidor, so the run ends with 160 after logging,
        // whichever log it used.
        Check(run.ended && run.exitCode == 160, std::string(c.name) + ": the run goes on, to its 160" + Said(run));
        if (!c.madeFirst.empty()) {
            Check(ReadText(c.madeFirst) == oru::support::Utf8ToWide(kForged),
                  std::string(c.name) + ": nothing is added to the file");
        }
        if (!c.notMade.empty()) Check(!Exists(c.notMade), std::string(c.name) + ": nothing is made there");
        const auto [log, count] = NewDefaultLogs(before);
        // The program makes a relative path whole, as Windows would.
        wchar_t whole[MAX_PATH];
        // A relative path such as %WINDIR%\Logs\oru.log is made whole against the current folder
        // before the expected line is built.
        GetFullPathNameW(c.logFile.c_str(), MAX_PATH, whole, nullptr);
        const std::size_t named = log.find(L"Logging here, not to the /log= file " + Logged(whole) + c.why);
        // The reason must come before the run's opening "Oru setup " line, which makes it the
        // default log's first line.
        Check(count == 1 && named != std::wstring::npos && named < log.find(L"Oru setup "),
              std::string(c.name) + ": the default log's first line names the path and why");
        Check(LogHas(log, L"Bad command line: \"/mode=servidor\""),
              std::string(c.name) + ": and the run's lines follow");
    }
}

// What Wine can show of the owner's rule: a file this account made first is
// appended to, its lines kept.
void AFileOfThisAccountIsAppendedTo(const std::wstring& exe, const std::wstring& folder) {
    const std::wstring logFile = folder + L"own.log";
    MakeFile(logFile, kForged);
    const Outcome run = RunAsDeployed(exe, L"/verysilent /mode=servidor \"/log=" + logFile + L"\"");
    const std::wstring log = ReadText(logFile);
    // The file must still begin with the planted line and gain the run's lines, with no fallback
    // note. It must hold no byte-order mark anywhere, since a mark opens only a new log.
    Check(
        run.ended && run.exitCode == 160 && log.starts_with(oru::support::Utf8ToWide(kForged)) &&
            LogHas(log, L"Bad command line: \"/mode=servidor\"") && !LogHas(log, L"Logging here") &&
            log.find(L'\uFEFF') == std::wstring::npos,
        "elevated, a /log= file this account owns is appended to, with no byte-order mark among its lines" + Said(run));
}

// Windows PowerShell 5.1's Get-Content and older Notepads read a file
// without a byte-order mark in the ANSI code page ("SÃ£o Paulo").
void TheLogIsUtf8WithAByteOrderMark(const std::wstring& exe, const std::wstring& logFile) {
    // A folder holding "ã" makes the log carry a letter outside ASCII, so its encoding shows.
    const Outcome run = RunAsDeployed(
        exe, L"/verysilent /mode=servidor \"/dir=C:\\Lojas S\u00E3o Paulo\\Oru\" \"/log=" + logFile + L"\"");
    const std::wstring log = ReadText(logFile);
    // The mark must open the file and appear nowhere from index 1 on, so nothing written later
    // repeats it.
    Check(run.ended && log.starts_with(L"\uFEFF") && log.find(L'\uFEFF', 1) == std::wstring::npos,
          "a new log begins with the UTF-8 byte-order mark, once" + Said(run));
    Check(LogHas(log, L"S\u00E3o Paulo"), "and \"S\u00E3o Paulo\" is UTF-8 in it");
}

// The names the default logs had, the time to the second and "-2" to "-20",
// made first by anyone for this minute and the next: a log is made still.
void GuessedDefaultLogNamesLeaveALog(const std::wstring& exe) {
    wchar_t windows[MAX_PATH];
    GetSystemWindowsDirectoryW(windows, MAX_PATH);
    // The names are planted in the system's Temp folder, one of the two folders DefaultLogs
    // searches.
    const std::wstring temporary = std::wstring(windows) + L"\\Temp\\";
    SYSTEMTIME now;
    GetLocalTime(&now);
    std::vector<std::wstring> planted;
    // This minute and the next, every second, and no suffix or -2 to -20: 2 × 60 × 20 = 2400
    // names, covering a run that starts late in the minute or crosses into the next.
    for (int minute = 0; minute < 2; ++minute) {
        FILETIME time;
        SystemTimeToFileTime(&now, &time);
        ULARGE_INTEGER ticks{{time.dwLowDateTime, time.dwHighDateTime}};
        // FILETIME counts 100-nanosecond ticks, so 600,000,000 is one minute. Adding it there
        // carries the hour, day and month over, as from 23:59 to 00:00.
        ticks.QuadPart += 600000000ULL * static_cast<unsigned>(minute);
        time = {ticks.LowPart, ticks.HighPart};
        SYSTEMTIME at;
        FileTimeToSystemTime(&time, &at);
        for (int second = 0; second < 60; ++second) {
            for (int attempt = 1; attempt <= 20; ++attempt) {
                wchar_t name[64];
                // The name keeps this minute's date, hour and minute and varies only the second,
                // as YYYYMMDD-HHMMSS; attempt 1 has no suffix.
                swprintf(name, 64, L"Oru-Setup-%04d%02d%02d-%02d%02d%02d", at.wYear, at.wMonth, at.wDay, at.wHour,
                         at.wMinute, second);
                const std::wstring path =
                    temporary + name + (attempt > 1 ? L"-" + std::to_wstring(attempt) : std::wstring()) + L".log";
                planted.push_back(path);
                // CREATE_NEW never overwrites a file already there; the temporary UniqueHandle is
                // released at the end of the statement, leaving an empty file.
                UniqueHandle(CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr));
            }
        }
    }
    // Taken after planting, so every planted name counts as old and only a name the run chose
    // itself shows up as new.
    const std::vector<std::wstring> before = DefaultLogs();
    const Outcome run = RunAsDeployed(exe, L"/verysilent /mode=servidor");
    Check(run.ended && run.exitCode == 160, "with the old names made first, a run still ends with 160" + Said(run));
    const auto [log, count] = NewDefaultLogs(before);
    Check(count == 1 && LogHas(log, L"Bad command line: \"/mode=servidor\""),
          "and writes its default log, under a name nobody made first");
    // The planted files are removed whatever the checks found, so later scenarios' DefaultLogs see
    // none of them.
    for (const std::wstring& path : planted) DeleteFileW(path.c_str());
}

// Two copies at once: the second ends at once, unattended or not.
void OneSetupAtATime(const std::wstring& exe, const std::wstring& folder) {
    const std::wstring firstLog = folder + L"first-copy.log";
    const std::wstring secondLog = folder + L"second-copy.log";
    // The demo installer is kept going for Patience(15000) / 1000 seconds, long enough for the
    // second copy and the wizard to start while it runs.
    SetEnvironmentVariableW(L"ORU_DEMO_SECONDS", std::to_wstring(Patience(15000) / 1000).c_str());
    PROCESS_INFORMATION first{};
    const bool started =
        Launch(exe, L"/verysilent \"/dir=C:\\Oru Dupla\" \"/log=" + firstLog + L"\"", Shown::Hidden, first);
    // Cleared right after the launch, since the child has already taken its environment.
    SetEnvironmentVariableW(L"ORU_DEMO_SECONDS", nullptr);
    Check(started, "the first copy starts");
    if (!started) return;
    const StartedProcess firstCopy(first);
    // Waiting for this line makes sure the first copy holds the lock and is installing before any
    // second copy starts.
    Check(WaitFor([&] { return LogHas(ReadText(firstLog), L"Running the installer: "); }, 60000),
          "the first copy runs the installer");
    // Wine has no private namespaces: there every copy takes the lock under
    // its global name, and says so.
    Check(LogHas(ReadText(firstLog), L"Could not make or open the setup's private namespace (Windows error ") &&
              LogHas(ReadText(firstLog),
                     L"); one setup at a time rests on a global name, which any user can take "
                     L"first"),
          "the first copy's log tells that its lock is a global name");

    // Same folder, started while the first runs: it must end with 1618, and a zero-timeout wait
    // then shows the first is still running.
    const Outcome second = RunAsDeployed(exe, L"/verysilent \"/dir=C:\\Oru Dupla\" \"/log=" + secondLog + L"\"");
    Check(second.ended && second.exitCode == 1618, "a second unattended copy ends with 1618" + Said(second));
    Check(WaitForSingleObject(first.hProcess, 0) == WAIT_TIMEOUT, "while the first still installs");
    const std::wstring told = ReadText(secondLog);
    Check(LogHas(told, L"Another copy of the setup program is installing; nothing was installed") &&
              !LogHas(told, L"Running the installer"),
          "and its log says why it installed nothing");

    PROCESS_INFORMATION wizard{};
    // NOELEV starts the wizard without elevating; #32770 is the class of a dialog box, here the
    // message that another copy is running.
    if (Launch(exe, L"NOELEV", Shown::Normal, wizard)) {
        const StartedProcess third(wizard);
        HWND box = nullptr;
        Check(WaitFor([&] { return (box = TopWindow(wizard.dwProcessId, L"#32770")) != nullptr; }, 30000) &&
                  Shows(box, oru::app::texts::kAlreadyRunning),
              "a wizard started meanwhile says another copy is running");
        Check(TopWindow(wizard.dwProcessId, L"OruContainer") == nullptr, "and shows no wizard");
        // WM_COMMAND with IDOK dismisses the box as a click on its button would.
        if (box != nullptr) PostMessageW(box, WM_COMMAND, IDOK, 0);
        const bool ended = WaitForSingleObject(wizard.hProcess, Patience(10000)) == WAIT_OBJECT_0;
        DWORD code = 0;
        GetExitCodeProcess(wizard.hProcess, &code);
        Check(ended && code == 1618, "and ends with 1618 (got " + std::to_string(code) + ")");
        // A wizard still alive after the wait is ended, so it cannot stay behind into later
        // scenarios.
        if (WaitForSingleObject(wizard.hProcess, 0) == WAIT_TIMEOUT) TerminateProcess(wizard.hProcess, 1);
    }
    // The first copy is waited for only now, after the second copy and the wizard were checked
    // while it ran.
    const Outcome firstRun = WaitAsDeployed(first);
    Check(firstRun.ended && firstRun.exitCode == 0, "the first copy installs" + Said(firstRun));
}

void CancelarEndsWithTheUserExitCode(const std::wstring& exe) {
    const std::vector<std::wstring> before = DefaultLogs();
    Program program = Start(exe);
    // With no wizard window there is nothing to click, so the scenario ends here.
    if (program.window == nullptr) return;
    ClickLink(ById(program.window, ids::kBtnCancelar));
    // Leaving before installing must end with kLeftBeforeInstalling, which the default log records
    // as exit code 1602.
    ExpectExit(program, "Cancelar before installing", kLeftBeforeInstalling);
    const auto [log, count] = NewDefaultLogs(before);
    Check(count == 1 && LogHas(log, L"Outcome: nothing installed: the wizard was left before installing") &&
              LogHas(log, L"Exit code 1602"),
          "the wizard's default log tells the outcome");
}

void ARestartTheInstallerAsksForIsPassedOn(const std::wstring& exe, const std::wstring& logFile) {
    // The demo installer ends with 3010, and the setup must pass it on as its own code. It must
    // still treat the installation as done, adding the firewall entry and logging the outcome as
    // installed.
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
    // Reads the default value of the ProgID's CLSID key and, only when that read succeeds, deletes
    // the whole ProgID tree; the saved class id is what the destructor writes back.
    FirewallUnregistered() {
        wchar_t classId[64] = {};
        // RegGetValueW takes the size in bytes, here room for 64 wide characters.
        DWORD size = sizeof classId;
        if (RegGetValueW(HKEY_LOCAL_MACHINE, kClassKey, nullptr, RRF_RT_REG_SZ, nullptr, classId, &size) ==
            ERROR_SUCCESS) {
            classId_ = classId;
            Check(RegDeleteTreeW(HKEY_LOCAL_MACHINE, kProgIdKey) == ERROR_SUCCESS, "the firewall is unregistered");
        }
    }
    ~FirewallUnregistered() {
        // Nothing was read, so nothing was deleted, and the registry is left as it is.
        if (classId_.empty()) return;
        // RegSetKeyValueW makes the keys again as needed and sets the CLSID default value; the
        // size counts the terminating null.
        RegSetKeyValueW(HKEY_LOCAL_MACHINE, kClassKey, nullptr, REG_SZ, classId_.c_str(),
                        static_cast<DWORD>((classId_.size() + 1) * sizeof(wchar_t)));
    }
    // Copying is deleted, so one object alone restores the registration.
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
        // The inner scope restores the registration right after the run, before any check.
        const FirewallUnregistered unregistered;
        run = RunAsDeployed(exe, L"/verysilent \"/dir=C:\\Oru Sem Firewall\" /mode=admin \"/log=" + logFile + L"\"");
    }
    // 1603 is expected even though the product files are there, as the next check shows.
    Check(run.ended && run.exitCode == 1603, "a firewall entry not added ends with 1603" + Said(run));
    Check(Exists(L"C:\\Oru Sem Firewall\\OruAdmin.exe"), "after the installation");
    const std::wstring log = ReadText(logFile);
    Check(LogHas(log, L"Firewall entry \"Oru Admin\" for \"C:\\\\Oru Sem Firewall\\\\OruAdmin.exe\": not added: "),
          "the log names the entry and the error");
    Check(LogHas(log, L"Outcome: installed, but a firewall entry was not added") && LogHas(log, L"Exit code 1603"),
          "and the outcome");
}

// The rights a path's access list grants to accounts every signed-in user
// is in (Users, Authenticated Users, Everyone, Interactive); each in
// everyUser, Everyone's own in everyone. False when it cannot be read.
bool GrantedToEveryUser(const std::wstring& path, DWORD& everyUser, DWORD& everyone) {
    PACL list = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    // Only the access list is asked for; list points into descriptor's memory, so it is used only
    // while heldDescriptor holds that memory.
    if (GetNamedSecurityInfoW(path.c_str(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr, nullptr, &list, nullptr,
                              &descriptor) != ERROR_SUCCESS) {
        return false;
    }
    const LocalMemory<void> heldDescriptor(descriptor);
    // Both masks start at zero, so a list with no entries, or a null list, returns true with
    // nothing granted.
    everyUser = everyone = 0;
    for (DWORD index = 0; list != nullptr && index < list->AceCount; ++index) {
        void* ace = nullptr;
        // Deny entries and every other type are skipped, so the masks combine allow entries only.
        if (!GetAce(list, index, &ace) || static_cast<ACE_HEADER*>(ace)->AceType != ACCESS_ALLOWED_ACE_TYPE) continue;
        const auto* allowed = static_cast<ACCESS_ALLOWED_ACE*>(ace);
        // SDDL aliases for Built-in Users, Authenticated Users, Everyone and Interactive, turned
        // into SIDs for each entry.
        for (const wchar_t* account : {L"BU", L"AU", L"WD", L"IU"}) {
            PSID sid = nullptr;
            ConvertStringSidToSidW(account, &sid);
            const LocalMemory<void> heldSid(sid);
            // SidStart is the first DWORD of the SID stored inside the entry, so its address is
            // the entry's SID.
            if (EqualSid(sid, const_cast<DWORD*>(&allowed->SidStart))) {
                everyUser |= allowed->Mask;
                // Everyone's rights go into both masks, so everyone is always a subset of
                // everyUser.
                if (std::wstring(account) == L"WD") everyone |= allowed->Mask;
            }
        }
    }
    return true;
}

// Any of these bits lets its holder change the folder's contents, delete it, or rewrite its access
// list or owner; the generic bits count as well, since an entry can hold them unmapped.
constexpr DWORD kChangingRights = FILE_WRITE_DATA | FILE_APPEND_DATA | FILE_DELETE_CHILD | DELETE | WRITE_DAC |
                                  WRITE_OWNER | GENERIC_WRITE | GENERIC_ALL;

// The elevated setup makes a missing destination, and the folder missing
// above it, before the installer fills it, with an access list of its own
// that lets no ordinary user change it. Wine keeps no access list for a file:
// it maps the one given to the Unix mode and answers from that, so there the
// descriptor shows as nothing at all for everyone (a folder the installer
// made would let everyone read), and its protection cannot be read back.
void ANewDestinationIsClosedToUsers(const std::wstring& exe, const std::wstring& logFile) {
    // Neither folder exists before the run, so the setup must make both: above, and the
    // destination inside it.
    const std::wstring above = L"C:\\Oru Fechada";
    const std::wstring folder = above + L"\\Caixa";
    const Outcome run =
        RunAsDeployed(exe, L"/verysilent \"/dir=" + folder + L"\" /mode=server \"/log=" + logFile + L"\"");
    Check(run.ended && run.exitCode == 0, "an install into a new folder" + Said(run));
    Check(Exists(folder + L"\\OruServ.exe"), "fills it");
    const std::wstring log = ReadText(logFile);
    Check(LogHas(log, L"Made the missing folder " + Logged(above) + L" above the destination") &&
              LogHas(log, L"Made the destination folder " + Logged(folder) +
                              L"; only the administrators and the system may change it"),
          "the log says the setup made both folders");
    // The destination note must come before the line that starts the installer.
    Check(log.find(L"Made the destination folder") < log.find(L"Running the installer: "), "before the installer ran");
    for (const std::wstring& made : {above, folder}) {
        DWORD everyUser = 0;
        DWORD everyone = 0;
        Check(GrantedToEveryUser(made, everyUser, everyone), "its access list can be read");
        Check((everyUser & kChangingRights) == 0, "no ordinary user may change " + oru::support::WideToUtf8(made));
        // Everyone getting no rights at all, not merely no changing rights, tells the setup's own
        // descriptor from a default one.
        Check(everyone == 0, "and everyone gets nothing: the setup's descriptor, not the default");
    }
}

// A destination already there that every user may change is installed into
// as before; the log says who may change it, and its permissions stay.
void AnOpenDestinationIsToldAndLeftAsItIs(const std::wstring& exe, const std::wstring& logFile) {
    const std::wstring folder = L"C:\\Oru Aberta";
    CreateDirectoryW(folder.c_str(), nullptr);
    PSECURITY_DESCRIPTOR open = nullptr;
    // The SDDL grants Everyone full access, inherited by files and subfolders; only its access
    // list is taken and set on the folder.
    ConvertStringSecurityDescriptorToSecurityDescriptorW(L"D:(A;OICI;FA;;;WD)", SDDL_REVISION_1, &open, nullptr);
    const LocalMemory<void> heldOpen(open);
    BOOL present = FALSE;
    BOOL defaulted = FALSE;
    PACL list = nullptr;
    GetSecurityDescriptorDacl(open, &present, &list, &defaulted);
    SetNamedSecurityInfoW(const_cast<wchar_t*>(folder.c_str()), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr,
                          nullptr, list, nullptr);
    DWORD everyUser = 0;
    DWORD everyone = 0;
    // This check shows the folder really was open before the run.
    Check(GrantedToEveryUser(folder, everyUser, everyone) && (everyone & FILE_WRITE_DATA) != 0,
          "everyone may add files to the folder before the run");

    const Outcome run =
        RunAsDeployed(exe, L"/verysilent \"/dir=" + folder + L"\" /mode=admin \"/log=" + logFile + L"\"");
    Check(run.ended && run.exitCode == 0, "an install into an open folder goes on" + Said(run));
    const std::wstring log = ReadText(logFile);
    Check(LogHas(log, L"The destination folder " + Logged(folder) +
                          L" exists and others than the administrators may change it") &&
              LogHas(log, L"Everyone (S-1-1-0): ") && LogHas(log, L"; its permissions are left as they are"),
          "the log names everyone among those who may change it");
    // The same check after the run shows the setup reported the open folder without changing its
    // list.
    Check(GrantedToEveryUser(folder, everyUser, everyone) && (everyone & FILE_WRITE_DATA) != 0,
          "and its permissions are not changed on a guess");
}

}  // namespace

// The lines the setup's log copied from the installer's, in order.
std::vector<std::wstring> CopiedLines(const std::wstring& log) {
    std::vector<std::wstring> copied;
    const std::wstring mark = L"] Installer: ";
    // Each copied line starts after "] Installer: " and runs to the next CRLF; from "[1]
    // Installer: x\r\n" it takes "x". With no CRLF after the mark, the count grows large and
    // substr takes the rest of the text.
    for (std::size_t at = log.find(mark); at != std::wstring::npos; at = log.find(mark, at + 1)) {
        copied.push_back(log.substr(at + mark.size(), log.find(L"\r\n", at) - at - mark.size()));
    }
    return copied;
}

// An installer that fails tells the administrator why in its own log: the
// setup has it written beside its log, names it, and copies its last lines
// after the exit code and what the code means.
void AFailedInstallersOwnLinesAreInTheSetupsLog(const std::wstring& exe, const std::wstring& folder) {
    const std::wstring logFile = folder + L"installer-failed.log";
    // The installer's log is expected beside the setup's, named from it with -installer before
    // .log.
    const std::wstring installerLog = folder + L"installer-failed-installer.log";
    SetEnvironmentVariableW(L"ORU_DEMO_EXIT", L"5");
    const Outcome run = RunAsDeployed(exe, L"/verysilent \"/dir=C:\\Oru Falha 5\" \"/log=" + logFile + L"\"");
    SetEnvironmentVariableW(L"ORU_DEMO_EXIT", nullptr);
    Check(run.ended && run.exitCode == 5, "the installer's 5 comes back" + Said(run));
    const std::wstring own = ReadText(installerLog);
    Check(LogHas(own, L"Oru demo installer ") && LogHas(own, L"ORU_DEMO_EXIT=5: ending before installing\r\n"),
          "the installer wrote its log beside the setup's");
    const std::wstring log = ReadText(logFile);
    Check(LogHas(log, L"The installer's log: " + Logged(installerLog)), "the setup's log names it");
    // Logged quotes the path; substr drops those quotes so the path can be matched inside the
    // /LOG= argument, where the log writes its quotes as \x22.
    Check(LogHas(log, L"/LOG=\\x22" + Logged(installerLog).substr(1, Logged(installerLog).size() - 2) + L"\\x22\""),
          "and the installer was told of it");
    const std::size_t ended = log.find(L"The installer ended with exit code 5 after ");
    const std::size_t meaning = log.find(L" s: cancelled or aborted during the installation\r\n", ended);
    Check(ended != std::wstring::npos && meaning != std::wstring::npos, "the exit code is told with its meaning");
    const std::vector<std::wstring> copied = CopiedLines(log);
    // The copied lines must end with the installer's last two, quoted, and the first copied line
    // must come after the meaning, so the copy follows the exit code.
    Check(copied.size() >= 3 && copied.back() == L"\"Result: exit code 5\"" &&
              copied[copied.size() - 2] == L"\"ORU_DEMO_EXIT=5: ending before installing\"" &&
              log.find(L"] Installer: ") > meaning,
          "its last lines follow, quoted, after the exit code");
}

// The product's version as its uninstall entry states it, before and after.
void TheInstalledVersionIsLoggedBeforeAndAfter(const std::wstring& exe, const std::wstring& folder) {
    // Deleting the uninstall entry in the 32-bit view makes the next run a first installation,
    // with no version before.
    RegDeleteKeyExW(HKEY_LOCAL_MACHINE, L"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Oru_is1",
                    KEY_WOW64_32KEY, 0);
    const std::wstring first = folder + L"version-first.log";
    const Outcome fresh = RunAsDeployed(exe, L"/verysilent \"/dir=C:\\Oru Versao\" \"/log=" + first + L"\"");
    const std::wstring version = DisplayVersion();
    Check(fresh.ended && fresh.exitCode == 0 && !version.empty(), "a first installation" + Said(fresh));
    const std::wstring firstLog = ReadText(first);
    Check(LogHas(firstLog, L"Installed version before: none\r\n") &&
              LogHas(firstLog, L"Installed version after: \"" + version + L"\"\r\n"),
          "its log tells no version before and the installer's after");
    // After a successful installer no lines are copied, while its own log still holds the result.
    Check(CopiedLines(firstLog).empty() &&
              LogHas(ReadText(folder + L"version-first-installer.log"), L"Result: exit code 0"),
          "a successful installer's lines stay in its own log");
    const std::wstring again = folder + L"version-again.log";
    const Outcome repeated = RunAsDeployed(exe, L"/verysilent \"/dir=C:\\Oru Versao\" \"/log=" + again + L"\"");
    Check(repeated.ended && repeated.exitCode == 0 &&
              LogHas(ReadText(again), L"Installed version before: \"" + version + L"\"\r\n"),
          "installed again, the log tells the version there was" + Said(repeated));
}

// A hard link planted where the installer's log goes, to a file the
// attacker wants overwritten by the administrator's installer: it is not
// written through, and the installation goes on without /LOG.
void APlantedInstallerLogIsNotWrittenThrough(const std::wstring& exe, const std::wstring& folder) {
    const std::wstring victim = folder + L"installer-victim.txt";
    const std::wstring logFile = folder + L"planted.log";
    const std::wstring planted = folder + L"planted-installer.log";
    MakeFile(victim, "intact");
    // Deleting first lets the hard link be made even if an earlier run left a file there.
    DeleteFileW(planted.c_str());
    Check(CreateHardLinkW(planted.c_str(), victim.c_str(), nullptr) != FALSE, "a hard link is planted");
    const Outcome run = RunAsDeployed(exe, L"/verysilent \"/dir=C:\\Oru Plantado\" \"/log=" + logFile + L"\"");
    Check(run.ended && run.exitCode == 0, "the installation goes on" + Said(run));
    Check(ReadText(victim) == L"intact", "and nothing is written through the link");
    const std::wstring log = ReadText(logFile);
    // No /LOG=\x22 anywhere shows the installer was started without a log argument.
    Check(LogHas(log, L"The installer runs without /LOG: its log " + Logged(planted) +
                          L" was not taken: not a plain file") &&
              !LogHas(log, L"/LOG=\\x22"),
          "the log says why the installer ran without its log");
}

// Packs one run into a DeployedRun: the window list becomes a flag, and the description adds the
// windows seen only when there were some.
DeployedRun RunDeployed(const std::wstring& exe, const std::wstring& arguments) {
    const Outcome run = RunAsDeployed(exe, arguments);
    return {run.ended, run.exitCode, run.windows.empty(),
            Said(run) + (run.windows.empty() ? "" : "; seen:" + Describe(run.windows))};
}

// SilentShowsItsProgressAndCloses must come after an admin-mode run for its remembered-mode check;
// every scenario writes its logs into folder.
void RunUnattendedScenarios(const std::wstring& exe, const std::wstring& folder) {
    VerySilentInstallsWithoutAWindow(exe, folder + L"verysilent.log");
    ANewDestinationIsClosedToUsers(exe, folder + L"closed.log");
    AnOpenDestinationIsToldAndLeftAsItIs(exe, folder + L"open.log");
    AFailingInstallerGivesItsCode(exe, folder + L"failing.log");
    ABadModeInstallsNothing(exe, folder + L"bad-mode.log");
    TheLogIsUtf8WithAByteOrderMark(exe, folder + L"utf8.log");
    AFolderOnNoDriveInstallsNothing(exe, folder);
    SilentShowsItsProgressAndCloses(exe, folder + L"silent.log", folder + L"silent.bmp");
    ALogThatCannotBeWrittenStopsNothing(exe, folder);
    AnElevatedCopyMakesNoLogFile(exe, folder);
    InnoSetupsLineInstalls(exe, folder + L"inno.log");
    OtherSetupProgramsSilencesInstall(exe);
    FolderTyposAreRefused(exe, folder);
    RefusedLogsGoToTheDefaultLog(exe, folder);
    AFileOfThisAccountIsAppendedTo(exe, folder);
    GuessedDefaultLogNamesLeaveALog(exe);
    OneSetupAtATime(exe, folder);
    CancelarEndsWithTheUserExitCode(exe);
    ARestartTheInstallerAsksForIsPassedOn(exe, folder + L"restart.log");
    AFirewallEntryNotAddedFailsTheRun(exe, folder + L"no-firewall.log");
    AFailedInstallersOwnLinesAreInTheSetupsLog(exe, folder);
    TheInstalledVersionIsLoggedBeforeAndAfter(exe, folder);
    APlantedInstallerLogIsNotWrittenThrough(exe, folder);
}

}  // namespace e2e
