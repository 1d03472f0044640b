/*
 * Runs the deployed setup program through RunAsDeployed with command lines that a user or a
 * deployment tool would give, and checks each outcome. The checks cover the exit code, the windows
 * shown, the files the product installer left and the lines written to the log. Each kind of input
 * is a scenario of its own: Windows Installer style levels, log switches, Inno Setup switches
 * passed on to the product installer, refused values, and runs on a window station nobody can see.
 * Each run names its own destination and log, so a file from an earlier run cannot make a check
 * pass.
 */
#include "command_line_scenarios.h"

#include <windows.h>

#include <algorithm>
#include <string>

#include "deployed_run.h"
#include "driver_support.h"
#include "support/utf8_text.h"

namespace e2e {
namespace {

using oru::support::WideToUtf8;

// Where the demo installer writes the setup type: gone before each run, so
// that only this run's installer can have made it.
std::wstring FreshTypeFile(const std::wstring& folder) {
    const std::wstring type = folder + L"\\tipo.txt";
    // The file is deleted first, so its later presence proves this run's installer wrote it; a
    // failed delete because no file exists does no harm.
    DeleteFileW(type.c_str());
    return type;
}

// Windows Installer's levels: none (very silent) or a basic or reduced one
// (the progress window alone, which asks nothing).
void WindowsInstallersLevelsInstall(const std::wstring& exe, const std::wstring& folder) {
    // verySilent chooses between the two expectations below: no window at all, or only windows
    // whose title starts with "OruContainer ".
    const struct {
        std::wstring level;
        bool verySilent;
    } cases[] = {
        {L"/q", true},    {L"/QN+", true}, {L"/qb", false},  {L"/qb-", false},
        {L"/qb!", false}, {L"/qr", false}, {L"-qb+", false},
    };
    const std::wstring destination = L"C:\\Oru Niveis";
    for (const auto& c : cases) {
        const std::string name = WideToUtf8(c.level);
        // &c - cases is the row's index, 0 to 6, so each level writes its own log, for example
        // level3.log for "/qb-".
        const std::wstring logFile = folder + L"level" + std::to_wstring(&c - cases) + L".log";
        const std::wstring type = FreshTypeFile(destination);
        const Outcome run = RunAsDeployed(exe, c.level + L" \"/dir=" + destination + L"\" \"/log=" + logFile + L"\"");
        // Every level must install the server setup type, shown by tipo.txt reading "Servidor",
        // and end with exit code 0 without anyone answering.
        Check(run.ended && run.exitCode == 0, name + " installs, ending by itself" + Said(run));
        Check(ReadText(type) == L"Servidor", name + ": the installer ran");
        if (c.verySilent) {
            Check(run.windows.empty(), name + ": no window at all; seen:" + Describe(run.windows));
        } else {
            Check(std::all_of(run.windows.begin(), run.windows.end(),
                              [](const std::wstring& w) { return w.starts_with(L"OruContainer "); }),
                  name + ": no wizard page, no message, the progress window at most; seen:" + Describe(run.windows));
        }
        const std::wstring log = ReadText(logFile);
        // The log must name the Inno Setup mode the level was mapped to and show the product
        // installer's command line with matching switches; only the very silent levels add
        // /VERYSILENT.
        Check(LogHas(log, L"Option \"" + c.level + L"\": taken as " + (c.verySilent ? L"/verysilent" : L"/silent")),
              name + ": the log says what it was taken as");
        Check(LogHas(log, c.verySilent ? L"/type=Servidor /VERYSILENT /SUPPRESSMSGBOXES /NORESTART"
                                       : L"/type=Servidor /SUPPRESSMSGBOXES /NORESTART"),
              name + ": and the installer was kept as silent");
    }
}

// /log FILE and /l*v FILE name the log as /log="FILE" does; the copy that
// was started elevated by one without rights makes no file of theirs.
void WindowsInstallersLogIsTheLog(const std::wstring& exe, const std::wstring& folder) {
    const std::wstring destination = L"C:\\Oru Registro";
    const struct {
        std::wstring before;
        std::wstring file;
    } cases[] = {
        {L"/verysilent /log", folder + L"log with space.log"},
        {L"/qn /l*v", folder + L"msi lv.log"},
        {L"/qn /L*VX", folder + L"msi lvx.log"},
        {L"/qn /l", folder + L"msi l.log"},
    };
    for (const auto& c : cases) {
        const std::string name = WideToUtf8(c.before) + " FILE";
        // Deleted first so that reading the file afterwards can only see what this run wrote.
        DeleteFileW(c.file.c_str());
        const Outcome run = RunAsDeployed(exe, c.before + L" \"" + c.file + L"\" \"/dir=" + destination + L"\"");
        Check(run.ended && run.exitCode == 0, name + " installs" + Said(run));
        Check(run.windows.empty(), name + ": no window; seen:" + Describe(run.windows));
        const std::wstring log = ReadText(c.file);
        Check(LogHas(log, L"Folder: " + Logged(destination) + L" (from /dir)") && LogHas(log, L"Outcome: installed") &&
                  LogHas(log, L"Exit code 0"),
              name + ": the log is written to FILE");
        // A "Word " line would mean the file name after the switch was taken as a separate
        // argument rather than as the log's name.
        Check(!LogHas(log, L"Word "), name + ": FILE is no word of its own");
    }

    const std::wstring refused = folder + L"msi-by-elevated-copy.log";
    // ELEV together with the bad option /mode=servidor must end with 160, and the elevated copy
    // must not create the file named after /l*v.
    const Outcome elevated = RunAsDeployed(exe, L"ELEV /verysilent /mode=servidor /l*v \"" + refused + L"\"");
    Check(elevated.ended && elevated.exitCode == 160, "ELEV with /l*v FILE and a bad option: 160" + Said(elevated));
    Check(!Exists(refused), "and the elevated copy makes no file of /l*v");
}

// Inno Setup's switches for the product installer's own choices reach it,
// their values quoted; a value that could end early is refused.
void TheProductInstallersSwitchesReachIt(const std::wstring& exe, const std::wstring& folder) {
    const std::wstring destination = L"C:\\Oru Repasse";
    const std::wstring logFile = folder + L"passed-on.log";
    const Outcome run =
        RunAsDeployed(exe, L"/verysilent \"/dir=" + destination + L"\" \"/log=" + logFile +
                               L"\" /TASKS=\"desktopicon\" /noicons \"/GROUP=Oru Lojas\" /MERGETASKS=!quicklaunch");
    Check(run.ended && run.exitCode == 0, "the installer's own switches install" + Said(run));
    Check(run.windows.empty(), "with no window; seen:" + Describe(run.windows));
    // The product installer's own log shows the exact command line it received. The switches
    // appear there in a fixed order, not the order given, and every value is quoted, even
    // "!quicklaunch", which was given bare.
    const std::wstring given = ReadText(folder + L"passed-on-installer.log");
    Check(LogHas(given,
                 L" /type=Servidor /NOICONS /TASKS=\"desktopicon\" /MERGETASKS=\"!quicklaunch\" "
                 L"/GROUP=\"Oru Lojas\" /VERYSILENT "),
          "the installer's command line has them, each value quoted");
    const std::wstring log = ReadText(logFile);
    for (const std::wstring line : {
             L"Option \"/TASKS=desktopicon\": passed on to the product installer",
             L"Option \"/noicons\": passed on to the product installer",
             L"Option \"/GROUP=Oru Lojas\": passed on to the product installer",
             L"Option \"/MERGETASKS=!quicklaunch\": passed on to the product installer",
         }) {
        Check(LogHas(log, line), "the log tells: " + WideToUtf8(line));
    }

    // Each refusal must end with 160, show no window, leave no tipo.txt in its destination, and
    // log the reason, with a quote written as \x22 and a backslash doubled. In the first case the
    // escaped quotes make the process's argument splitting return a single argument whose value
    // itself holds quotes.
    const struct {
        std::wstring arguments;
        std::wstring logged;
    } refusals[] = {
        // The system's splitting gives back /GROUP=a" /DIR="C:\Windows whole.
        {L"\"/GROUP=a\\\" /DIR=\\\"C:\\Windows\"",
         L"Bad command line: \"/GROUP=a\\x22 /DIR=\\x22C:\\\\Windows\": the value holds a quote or a control "
         L"character"},
        {L"/TASKS", L"Bad command line: \"/TASKS\": /TASKS needs a value after \"=\""},
        {L"/COMPONENTS=main", L"Bad command line: \"/COMPONENTS=main\": unknown option"},
    };
    for (const auto& r : refusals) {
        const std::string name = WideToUtf8(r.arguments);
        const std::wstring refusedLog = folder + L"passed-on-refused.log";
        DeleteFileW(refusedLog.c_str());
        const std::wstring type = FreshTypeFile(L"C:\\Oru Recusa");
        const Outcome refused =
            RunAsDeployed(exe, L"/verysilent \"/dir=C:\\Oru Recusa\" \"/log=" + refusedLog + L"\" " + r.arguments);
        Check(refused.ended && refused.exitCode == 160, name + ": 160" + Said(refused));
        Check(refused.windows.empty(), name + ": without a message box; seen:" + Describe(refused.windows));
        Check(!Exists(type), name + ": and installs nothing");
        Check(LogHas(ReadText(refusedLog), r.logged), name + ": the log says why");
    }
}

// A window station of its own, as a service's: nothing shown there is seen
// by anyone, so a box would wait for ever. Each run ends by itself with the
// code the box would have ended with, the log telling what it said.
void NoBoxWhereNobodySeesIt(const std::wstring& exe, const std::wstring& folder) {
    // CreateDesktopW makes its desktop on the calling process's window station, so the process
    // switches to the new station just long enough to create it and then switches back.
    HWINSTA station = CreateWindowStationW(L"OruNinguem", 0, WINSTA_ALL_ACCESS, nullptr);
    Check(station != nullptr, "a window station of the test's own is made");
    if (station == nullptr) return;
    HWINSTA own = GetProcessWindowStation();
    SetProcessWindowStation(station);
    HDESK desktop = CreateDesktopW(L"Mesa", nullptr, nullptr, 0, GENERIC_ALL, nullptr);
    SetProcessWindowStation(own);
    Check(desktop != nullptr, "with a desktop");
    if (desktop == nullptr) return;
    // Named in window station\desktop form and passed to every run below.
    const wchar_t* unseen = L"OruNinguem\\Mesa";
    const std::wstring why = L"as this process's window station is not interactive, and no screen shows it";

    // Each case expects the code its box or wizard would have ended with: 0 for the help, 160 for
    // a bad option, and 1602 when the wizard itself would be needed. The log must carry what the
    // box would have said.
    const struct {
        std::wstring arguments;
        DWORD exitCode;
        std::wstring logged;
    } cases[] = {
        {L"/?", 0, L"The options' help goes to the log, " + why},
        {L"/x", 160, L"No message box, " + why + L"; it would say: \"A opção \\x22/x\\x22 não é válida.\\n\\nUso: "},
        {L"/SUPPRESSMSGBOXES /qz", 160, L"Bad command line: \"/qz\": unknown option"},
        {L"\"/dir=C:\\Oru Ninguem\"", 1602, L"Nobody can answer the wizard, " + why},
        {L"NOELEV", 1602, L"Nobody can answer the wizard, " + why},
    };
    for (const auto& c : cases) {
        const std::string name = WideToUtf8(c.arguments) + " where nobody sees it";
        const std::wstring logFile = folder + L"unseen" + std::to_wstring(&c - cases) + L".log";
        const Outcome run = RunAsDeployed(exe, c.arguments + L" \"/log=" + logFile + L"\"", Shown::Normal, L"", unseen);
        Check(run.ended && run.exitCode == c.exitCode,
              name + ": ends by itself with " + std::to_string(c.exitCode) + Said(run));
        Check(LogHas(ReadText(logFile), c.logged), name + ": the log says " + WideToUtf8(c.logged));
    }

    // /silent asks nothing of the user, so even here it must install and end with 0.
    const std::wstring logFile = folder + L"unseen-silent.log";
    const std::wstring type = FreshTypeFile(L"C:\\Oru Ninguem");
    const Outcome silent =
        RunAsDeployed(exe, L"/silent \"/dir=C:\\Oru Ninguem\" \"/log=" + logFile + L"\"", Shown::Normal, L"", unseen);
    Check(silent.ended && silent.exitCode == 0, "/silent where nobody sees it installs" + Said(silent));
    Check(ReadText(type) == L"Servidor" && LogHas(ReadText(logFile), L"Outcome: installed"), "and says so");

    // The desktop is closed before the window station that holds it.
    CloseDesktop(desktop);
    CloseWindowStation(station);
}

}  // namespace

void RunCommandLineScenarios(const std::wstring& exe, const std::wstring& folder) {
    // The scenarios run one after the other, in this order, each with its own destination folders
    // and log names under folder.
    WindowsInstallersLevelsInstall(exe, folder);
    WindowsInstallersLogIsTheLog(exe, folder);
    TheProductInstallersSwitchesReachIt(exe, folder);
    NoBoxWhereNobodySeesIt(exe, folder);
}

}  // namespace e2e
