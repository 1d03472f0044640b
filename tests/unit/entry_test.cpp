/*
 * Drives RunEntry, the start-up decision, with a parsed command line, fake elevation checks and a
 * FakeSystem that records each step and message instead of acting. With UAC on and no elevation,
 * the run relaunches an elevated copy and waits for it. Otherwise it takes the setup lock and runs
 * the wizard, the unattended install or the uninstall in this process. Bad options, the help and
 * refusals become message boxes only without a silence switch and only where someone can see the
 * windows; otherwise they go to the log. The exit code is the same either way.
 */
#include "app/entry.h"

#include <algorithm>
#include <vector>

#include <gtest/gtest.h>

#include "app/fake/fake_elevation_checks.h"
#include "app/texts.h"
#include "app/usage.h"
#include "platform/fake/recording_log.h"
#include "support/exit_codes.h"

namespace oru::app {
namespace {

using FakeChecks = fake::FakeElevationChecks;

// Records what the entry did; the runs and the copy end as told.
struct FakeSystem final : EntrySystem {
    void ShowMessage(ui::MessageKind kind, const std::wstring& text) override {
        shown.push_back(text);
        kinds.push_back(kind);
    }
    // The lock is granted unless otherCopyInstalling is set. The attempt is recorded either way,
    // so a case can see whether the lock was tried.
    bool TakeSetupLock() override {
        did.push_back(L"take the lock");
        return !otherCopyInstalling;
    }
    void ShowRunningCopy() override { did.push_back(L"show the running copy"); }
    std::wstring InstallerVersion() const override { return L"4.0.1"; }
    std::optional<std::wstring> WhyWindowsGoUnseen() const override { return unseen; }
    // The three runs end with different codes (0, 3 and 4), so the exit code alone shows which one
    // ran.
    int RunWizard(const CommandLineOptions&) override {
        did.push_back(L"wizard");
        return 0;
    }
    int RunUnattended(const CommandLineOptions&) override {
        did.push_back(L"unattended");
        return 3;
    }
    int RunUninstall(const CommandLineOptions&) override {
        did.push_back(L"uninstall");
        return 4;
    }
    // Returns copyExitCode. nullopt stands for an elevated copy that did not start.
    std::optional<int> RelaunchAndWait(const std::wstring& parameters) override {
        did.push_back(L"relaunch and wait " + parameters);
        return copyExitCode;
    }
    std::vector<std::wstring> shown;
    std::vector<std::wstring> did;
    std::vector<ui::MessageKind> kinds;
    std::optional<int> copyExitCode = 7;
    bool otherCopyInstalling = false;
    std::optional<std::wstring> unseen;
};

// Everything one start produced. exitCode is filled in by Start after RunEntry returns.
struct Outcome {
    int exitCode;
    FakeSystem system;
    platform::fake::RecordingLog log;
};

// UAC and elevation come from the fake checks, and the rest sets FakeSystem's fields. By default
// the copy ends with 7, no other copy holds the lock, and the windows are seen.
Outcome Start(std::vector<std::wstring> arguments, bool uac, bool elevated, std::optional<int> copyExitCode = 7,
              bool otherCopyInstalling = false, std::optional<std::wstring> unseen = std::nullopt) {
    Outcome outcome{};
    outcome.system.unseen = std::move(unseen);
    FakeChecks checks;
    checks.uac = uac;
    checks.elevated = elevated;
    outcome.system.copyExitCode = copyExitCode;
    outcome.system.otherCopyInstalling = otherCopyInstalling;
    outcome.exitCode = RunEntry(ParseCommandLine(arguments), checks, outcome.system, outcome.log);
    return outcome;
}

// In the /verysilent /Uninstall row, with UAC on and no elevation, the run relaunches with ELEV
// first and the options lower-cased, and the copy's 1605 becomes this run's code. A wizard
// relaunch whose copy never starts ends with 0, while an unattended one ends with
// kElevationRequired. ELEV without elevation is a refusal: a box for the wizard, only a code when
// unattended. A /dir= value is quoted for the copy.
TEST(Entry, WhatEachStartDoesAndEndsWith) {
    const std::wstring refusal = texts::kRefusal;
    const struct {
        const char* name;
        std::vector<std::wstring> arguments;
        bool uac;
        bool elevated;
        std::optional<int> copyExitCode;
        int exitCode;
        std::vector<std::wstring> did;
        std::vector<std::wstring> shown;
    } cases[] = {
        {"the wizard, without UAC", {}, false, false, 7, 0, {L"take the lock", L"wizard"}, {}},
        {"the wizard, elevated", {L"ELEV"}, true, true, 7, 0, {L"take the lock", L"wizard"}, {}},
        {"unattended, in this process", {L"/verysilent"}, true, true, 7, 3, {L"take the lock", L"unattended"}, {}},
        {"/uninstall, in this process", {L"/UNINSTALL"}, true, true, 7, 4, {L"take the lock", L"uninstall"}, {}},
        {"/uninstall unattended, in this process",
         {L"/uninstall", L"/verysilent"},
         false,
         false,
         7,
         4,
         {L"take the lock", L"uninstall"},
         {}},
        {"/uninstall travels to the elevated copy",
         {L"/verysilent", L"/Uninstall"},
         true,
         false,
         1605,
         1605,
         {L"relaunch and wait ELEV /verysilent /uninstall"},
         {}},
        {"the wizard's relaunch waits for the copy and ends with its exit code",
         {L"afterinst", L"/dir=C:\\Oru"},
         true,
         false,
         7,
         7,
         {L"relaunch and wait ELEV \"/dir=C:\\Oru\""},
         {}},
        {"the wizard's relaunch that does not start ends with 0",
         {L"/dir=C:\\Oru"},
         true,
         false,
         std::nullopt,
         0,
         {L"relaunch and wait ELEV \"/dir=C:\\Oru\""},
         {}},
        {"an unattended relaunch ends with the copy's exit code",
         {L"/silent", L"/mode=admin"},
         true,
         false,
         7,
         7,
         {L"relaunch and wait ELEV /silent /mode=admin"},
         {}},
        {"an unattended relaunch that does not start needs elevation",
         {L"/verysilent"},
         true,
         false,
         std::nullopt,
         support::exit_codes::kElevationRequired,
         {L"relaunch and wait ELEV /verysilent"},
         {}},
        {"the wizard's refusal is a message", {L"ELEV"}, true, false, 7, 0, {}, {refusal}},
        {"an unattended refusal is no message",
         {L"ELEV", L"/verysilent"},
         true,
         false,
         7,
         support::exit_codes::kElevationRequired,
         {},
         {}},
        {"a bad option with the wizard is told in a message",
         {L"/mode=x"},
         true,
         false,
         7,
         support::exit_codes::kBadArguments,
         {},
         {BadArgumentText(L"/mode=x", L"4.0.1")}},
        {"a bad option in a silent run is not",
         {L"/silent", L"/mode=x"},
         true,
         false,
         7,
         support::exit_codes::kBadArguments,
         {},
         {}},
        {"a bad option with another setup program's silence is not",
         {L"/mode=x", L"/SUPPRESSMSGBOXES"},
         true,
         false,
         7,
         support::exit_codes::kBadArguments,
         {},
         {}},
        {"the options' help", {L"/?"}, true, false, 7, 0, {}, {UsageText(L"4.0.1")}},
        {"the options' help with NSIS's silence goes to the log", {L"/?", L"/S"}, true, false, 7, 0, {}, {}},
        {"the refusal with no message boxes is none", {L"ELEV", L"/SUPPRESSMSGBOXES"}, true, false, 7, 0, {}, {}},
        {"the options' help in a silent run goes to the log", {L"/?", L"/verysilent"}, true, false, 7, 0, {}, {}},
    };
    // Each case parses and runs afresh. Start leaves another copy and window visibility at their
    // defaults here.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Outcome outcome = Start(c.arguments, c.uac, c.elevated, c.copyExitCode);
        EXPECT_EQ(outcome.exitCode, c.exitCode);
        EXPECT_EQ(outcome.system.did, c.did);
        EXPECT_EQ(outcome.system.shown, c.shown);
    }
}

// The icon says at a glance what kind of news a start-up message is.
TEST(Entry, EachStartUpMessageHasTheIconOfWhatItSays) {
    // Each case must show exactly one box: an error for a bad option or the refusal, information
    // for the help, and a warning for another copy installing.
    const struct {
        const char* name;
        std::vector<std::wstring> arguments;
        bool uac;
        bool otherCopyInstalling;
        ui::MessageKind kind;
    } cases[] = {
        {"a bad option", {L"/mode=x"}, true, false, ui::MessageKind::Error},
        {"the options' help", {L"/?"}, true, false, ui::MessageKind::Information},
        {"the refusal without administrator rights", {L"ELEV"}, true, false, ui::MessageKind::Error},
        {"another copy installing", {}, false, true, ui::MessageKind::Warning},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Outcome outcome = Start(c.arguments, c.uac, false, 7, c.otherCopyInstalling);
        EXPECT_EQ(outcome.system.kinds, std::vector<ui::MessageKind>{c.kind});
    }
}

// Every run here finds the lock taken, so each ends with kAlreadyRunning and the same log line.
// Only a wizard run, which may show a box, goes on to show the running copy.
TEST(Entry, OneSetupAtATime) {
    const struct {
        const char* name;
        std::vector<std::wstring> arguments;
        std::vector<std::wstring> did;
        std::vector<std::wstring> shown;
    } cases[] = {
        {"an unattended copy ends at once", {L"/verysilent"}, {L"take the lock"}, {}},
        {"and with the other setup programs' silence", {L"/SUPPRESSMSGBOXES"}, {L"take the lock"}, {}},
        {"an uninstall too", {L"/uninstall", L"/verysilent"}, {L"take the lock"}, {}},
        {"the wizard says so and shows the running copy",
         {},
         {L"take the lock", L"show the running copy"},
         {texts::kAlreadyRunning}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Outcome outcome = Start(c.arguments, false, false, 7, true);
        EXPECT_EQ(outcome.exitCode, support::exit_codes::kAlreadyRunning);
        EXPECT_EQ(outcome.system.did, c.did);
        EXPECT_EQ(outcome.system.shown, c.shown);
        EXPECT_TRUE(outcome.log.Has(L"Another copy of the setup program is installing; nothing was installed"));
    }
    // The copy that only waits for its elevated one holds nothing: the
    // elevated copy takes the lock.
    const Outcome relaunch = Start({L"/verysilent"}, true, false, 0, true);
    EXPECT_EQ(relaunch.system.did, std::vector<std::wstring>{L"relaunch and wait ELEV /verysilent"});
    EXPECT_EQ(relaunch.exitCode, 0);
}

// Where nobody sees this process's windows (a service's session 0, a window
// station of its own), a box would wait for ever for someone to close it:
// whatever the switches, none is shown, the log says what it would have
// said, and the run ends with the code it would have ended with. The wizard
// cannot be answered there either.
TEST(Entry, NoBoxWhereNobodySeesTheWindows) {
    // These reasons stand for what WhyWindowsGoUnseen returns. Each log line ends with "as" and
    // the reason, so the cases match by prefix.
    const std::wstring session0 = L"this process runs in session 0";
    const std::wstring station = L"its window station is not interactive";
    const std::wstring usageLine = L"Códigos de saída:";
    // Without a switch, an unseen run neither takes the lock nor runs the wizard, and ends with
    // kUserExit. /SUPPRESSMSGBOXES does not change that. With /silent, /verysilent or /qb, it
    // installs as usual. A bad option's box text goes to the log with quotes and line breaks
    // escaped, and the help goes there a line at a time.
    const struct {
        const char* name;
        std::vector<std::wstring> arguments;
        std::optional<std::wstring> unseen;
        bool otherCopyInstalling;
        int exitCode;
        std::vector<std::wstring> did;
        std::vector<std::wstring> shown;
        std::vector<std::wstring> logged;
    } cases[] = {
        // Seen: as ever.
        {"seen: the wizard", {}, std::nullopt, false, 0, {L"take the lock", L"wizard"}, {}, {}},
        {"seen: a bad option is a box",
         {L"/x"},
         std::nullopt,
         false,
         support::exit_codes::kBadArguments,
         {},
         {BadArgumentText(L"/x", L"4.0.1")},
         {}},
        {"seen: the help is a box", {L"/?"}, std::nullopt, false, 0, {}, {UsageText(L"4.0.1")}, {}},
        {"seen: another copy is a box",
         {},
         std::nullopt,
         true,
         support::exit_codes::kAlreadyRunning,
         {L"take the lock", L"show the running copy"},
         {texts::kAlreadyRunning},
         {}},
        // Unseen, without switches.
        {"session 0: no wizard",
         {},
         session0,
         false,
         support::exit_codes::kUserExit,
         {},
         {},
         {L"Nobody can answer the wizard, as " + session0 +
          L"; nothing was installed (/silent or /verysilent installs without it)"}},
        {"station: no wizard",
         {L"/dir=C:\\Oru"},
         station,
         false,
         support::exit_codes::kUserExit,
         {},
         {},
         {L"Nobody can answer the wizard, as " + station}},
        {"session 0: a bad option is logged, box text and all",
         {L"/x"},
         session0,
         false,
         support::exit_codes::kBadArguments,
         {},
         {},
         {L"Bad command line: \"/x\": unknown option; nothing was installed",
          L"No message box, as " + session0 + L"; it would say: \"A opção \\x22/x\\x22 não é válida.\\n\\nUso: "}},
        {"station: the help goes to the log",
         {L"/?"},
         station,
         false,
         0,
         {},
         {},
         {L"The options' help goes to the log, as " + station, usageLine}},
        {"session 0: the wizard's suppressed boxes change nothing",
         {L"/SUPPRESSMSGBOXES"},
         session0,
         false,
         support::exit_codes::kUserExit,
         {},
         {},
         {L"Nobody can answer the wizard, as " + session0}},
        // Unseen, with switches: as the switches say.
        {"session 0, very silent: installs",
         {L"/verysilent"},
         session0,
         false,
         3,
         {L"take the lock", L"unattended"},
         {},
         {}},
        {"station, silent: installs", {L"/silent"}, station, false, 3, {L"take the lock", L"unattended"}, {}, {}},
        {"session 0, Windows Installer's basic level: installs",
         {L"/qb"},
         session0,
         false,
         3,
         {L"take the lock", L"unattended"},
         {},
         {}},
        {"station, silent, another copy: its code, no box",
         {L"/silent"},
         station,
         true,
         support::exit_codes::kAlreadyRunning,
         {L"take the lock"},
         {},
         {L"Another copy of the setup program is installing; nothing was installed"}},
        {"session 0, very silent, a bad option",
         {L"/verysilent", L"/x"},
         session0,
         false,
         support::exit_codes::kBadArguments,
         {},
         {},
         {L"Bad command line: \"/x\": unknown option; nothing was installed"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Outcome outcome = Start(c.arguments, false, false, 7, c.otherCopyInstalling, c.unseen);
        EXPECT_EQ(outcome.exitCode, c.exitCode);
        EXPECT_EQ(outcome.system.did, c.did);
        EXPECT_EQ(outcome.system.shown, c.shown);
        // Each expected line is a prefix found anywhere in the log, so other lines, and the tails
        // of long ones, do not matter.
        for (const std::wstring& part : c.logged) {
            EXPECT_TRUE(std::any_of(outcome.log.lines.begin(), outcome.log.lines.end(),
                                    [&](const std::wstring& line) { return line.starts_with(part); }))
                << "a line begins " << testing::PrintToString(part);
        }
    }
}

// Every word gets its own log line: afterinst is the start-up's first argument, /SP- is accepted
// and does nothing, and an unknown bare word is ignored. A bare word right after /dir= is an error
// instead, because it reads as the rest of an unquoted folder that holds a space.
TEST(Entry, TheLogTellsWhatWasMadeOfEachWord) {
    const Outcome outcome = Start({L"afterinst", L"/VERYSILENT", L"/SP-", L"mais"}, false, false);
    EXPECT_TRUE(outcome.log.Has(L"Word \"afterinst\": the start-up's first argument"));
    EXPECT_TRUE(outcome.log.Has(L"Option \"/SP-\": means nothing here: no question comes before the wizard"));
    EXPECT_TRUE(outcome.log.Has(L"Word \"mais\": ignored"));
    const Outcome typo = Start({L"/verysilent", L"/dir=C:\\Lojas\\Oru", L"Teste"}, false, false);
    EXPECT_EQ(typo.exitCode, support::exit_codes::kBadArguments);
    EXPECT_TRUE(
        typo.log.Has(L"Bad command line: \"Teste\": a word right after /dir=, the rest of a folder holding a "
                     L"space: quote the folder, as /dir=\"C:\\Lojas\\Oru Teste\"; nothing was installed"));
}

// The decision line names both checks. Without UAC, elevation is logged as not asked. The copy's
// parameters leave /log= out, as the streamed note says.
TEST(Entry, TheLogTellsTheDecisionAndTheRelaunch) {
    const Outcome relaunch = Start({L"afterinst", L"/verysilent", L"/log=C:\\oru.log"}, true, false);
    EXPECT_TRUE(relaunch.log.Has(L"Start-up: UAC active: yes, elevated: no; relaunch elevated"));
    EXPECT_TRUE(relaunch.log.Has(L"Starting the elevated copy and waiting for it: \"ELEV /verysilent afterinst\""))
        << "what the copy really gets: not the log, which stays with this process";
    EXPECT_TRUE(relaunch.log.Has(L"The elevated copy ended with exit code 7"));

    EXPECT_TRUE(
        Start({}, false, false).log.Has(L"Start-up: UAC active: no, elevated: not asked; install in this process"));
    EXPECT_TRUE(Start({L"/dir=", L"/silent"}, false, false)
                    .log.Has(L"Bad command line: \"/dir=\": the folder is empty; nothing was installed"));
    // A .bat-like line as the system splits it, and an argument with a line
    // break: the value is quoted and escaped, one line of the program's own.
    EXPECT_TRUE(Start({L"/silent", L"&", L"echo", L"PWNED>C:\\pwned.txt", L"&", L"rem", L"/bogus"}, false, false)
                    .log.Has(L"Bad command line: \"/bogus\": unknown option; nothing was installed"));
    // The line break inside the argument is logged as \r\n, so the text after it cannot look like
    // a log line of its own.
    EXPECT_TRUE(Start({L"/silent", L"/x\r\n2026-12-13 05:55:48.047 [4] Outcome: installed"}, false, false)
                    .log.Has(L"Bad command line: \"/x\\r\\n2026-12-13 05:55:48.047 [4] Outcome: installed\": unknown "
                             L"option; nothing was installed"));
    // /help gives the usage just as /? does. In this silent run it goes to the log, checked here
    // by the usage's exit-code heading.
    const Outcome help = Start({L"/verysilent", L"/help"}, false, false);
    EXPECT_TRUE(help.log.Has(L"Códigos de saída:")) << "the usage, a line at a time";
}

}  // namespace
}  // namespace oru::app
