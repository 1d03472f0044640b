/*
 * Checks how the installer's log is handled: the name it gets from the setup's log, how the last
 * lines of whatever bytes it holds are decoded, and the words given to its exit codes. LoggedRun
 * then runs whole installs over a recording World. Those runs check the /LOG argument on the
 * installer's command line, the fallback to running without it, the command-line length limit, the
 * quoted tail that follows a failing exit code, and what a failed launch reports. Each test builds
 * its own runs, so no state is shared between tests.
 */
#include "install/installer_log.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "install/fake/test_runner.h"
#include "install/install_command.h"
#include "install/install_run.h"
#include "install_world.h"
#include "platform/fake/recording_log.h"
#include "support/exit_codes.h"
#include "support/quoted_text.h"

namespace oru::install {
namespace {

// The suffix goes before the last dot of the file name only. A dot in a folder is ignored, so
// "Logs.d\\setup" becomes "setup-installer". A leading dot counts as part of the name, so ".log"
// becomes ".log-installer". A trailing dot is kept after the suffix, so "setup." becomes
// "setup-installer.". The "\\?\" prefix passes through unchanged.
TEST(InstallerLog, IsNamedAsTheSetupsLogWithInstallerBeforeItsExtension) {
    const struct {
        const wchar_t* setupLog;
        const wchar_t* installerLog;
    } cases[] = {
        {L"C:\\Logs\\Oru-setup-20261214-101500-1234.log", L"C:\\Logs\\Oru-setup-20261214-101500-1234-installer.log"},
        {L"C:\\Logs\\setup", L"C:\\Logs\\setup-installer"},
        {L"C:\\Logs.d\\setup", L"C:\\Logs.d\\setup-installer"},
        {L"C:\\Logs\\oru.setup.txt", L"C:\\Logs\\oru.setup-installer.txt"},
        {L"C:\\Logs\\.log", L"C:\\Logs\\.log-installer"},
        {L"C:\\Logs\\setup.", L"C:\\Logs\\setup-installer."},
        {L"\\\\?\\C:\\Windows\\Temp\\oru.log", L"\\\\?\\C:\\Windows\\Temp\\oru-installer.log"},
    };
    for (const auto& c : cases) EXPECT_EQ(InstallerLogPath(c.setupLog), c.installerLog) << c.setupLog;
}

// The bool is whether the text was cut from a longer file. When it is, a partial first line is
// dropped, and a UTF-16 text cut at an odd byte loses its stray first byte. An empty input gives
// no lines.
TEST(InstallerLog, LastLinesAreReadAsTheInstallerWroteThem) {
    using Lines = std::vector<std::wstring>;
    const struct {
        const char* name;
        std::string bytes;
        bool cut;
        Lines lines;
    } cases[] = {
        {"Windows line ends", "one\r\ntwo\r\n", false, {L"one", L"two"}},
        {"Unix line ends, no last one", "one\ntwo", false, {L"one", L"two"}},
        {"blank lines are left out", "one\r\n\r\n\ntwo\r\n", false, {L"one", L"two"}},
        {"UTF-8", "Instala\xC3\xA7\xC3\xA3o\r\n", false, {L"Instala\u00E7\u00E3o"}},
        {"UTF-8 with its mark",
         "\xEF\xBB\xBFsa\xC3\xAD"
         "da\r\n",
         false,
         {L"sa\u00EDda"}},
        {"ANSI (Windows-1252)", "Instala\xE7\xE3o\r\n", false, {L"Instala\u00E7\u00E3o"}},
        {"UTF-16 with its mark",
         std::string("\xFF\xFE"
                     "a\0\xE7\0\r\0\n\0b\0",
                     12),
         false,
         {L"a\u00E7", L"b"}},
        {"UTF-16 cut at an odd byte", std::string("\0x\0\n\0c\0\r\0\n\0", 12), true, {L"c"}},
        {"a cut first line is left out", "tail of a line\r\nwhole\r\n", true, {L"whole"}},
        {"control bytes are kept, for the log to escape",
         std::string("a\0b\x1B[2J\r\n", 9),
         false,
         {std::wstring(L"a\0b\x1B[2J", 7)}},
        {"nothing", "", false, {}},
    };
    for (const auto& c : cases) EXPECT_EQ(LastLines(c.bytes, c.cut), c.lines) << c.name;

    std::string many;
    for (int i = 1; i <= 50; ++i) many += "line " + std::to_string(i) + "\r\n";
    const Lines last = LastLines(many, false);
    ASSERT_EQ(last.size(), kInstallerLogLines);
    EXPECT_EQ(last.front(), L"line 11");
    EXPECT_EQ(last.back(), L"line 50");
}

// Codes 1 to 8 and the two restart codes have words. Any other value, 0 included, gives an empty
// string rather than null.
TEST(InstallerLog, InnoSetupsExitCodesAndTheRestartCodesHaveAMeaning) {
    const struct {
        std::int32_t code;
        const wchar_t* words;
    } cases[] = {
        {1, L"setup failed to initialize"},
        {2, L"cancelled before the installation started"},
        {3, L"a fatal error while moving to the next step"},
        {4, L"a fatal error during the installation"},
        {5, L"cancelled or aborted during the installation"},
        {6, L"terminated forcefully"},
        {7, L"the preparing stage found that it cannot proceed"},
        {8, L"the preparing stage found that it cannot proceed, and Windows must restart"},
        {support::exit_codes::kRestartRequired, L"installed; Windows must restart to complete the installation"},
        {support::exit_codes::kRestartInitiated, L"installed; the installer has begun restarting Windows"},
        {0, L""},
        {9, L""},
        {-1, L""},
        {1603, L""},
    };
    for (const auto& c : cases) EXPECT_STREQ(InstallerExitCodeMeaning(c.code), c.words) << c.code;
}

// An install run over a recorded world whose observer keeps the failure.
struct LoggedRun : InstallObserver {
    // Stage changes are ignored; only the failure is kept, for the launch-failure test.
    void StageChanged(Stage, Stage) override {}
    void RunFailed(const Failure& f) override { failure = f; }
    // Check must come before Start; the folder defaults to one short enough to fit, and tests pass
    // longer ones to reach the length limit.
    void Install(const std::wstring& folder = L"C:\\Oru") {
        run.Check(SoundInstaller());
        run.Start({folder, InstallMode::Local, InstallerAudience::VerySilent});
    }
    // The command line the installer was run with.
    std::wstring RunLine() const {
        // The first log line beginning with "run " is the fake installer host's record of the
        // launch; the result is empty if no launch happened.
        const auto ran = std::find_if(world.log.begin(), world.log.end(),
                                      [](const std::wstring& l) { return l.starts_with(L"run "); });
        return ran == world.log.end() ? L"" : *ran;
    }
    // What the installer's command line was, without the fake's note of the program.
    std::wstring CommandLine() const {
        const std::wstring line = RunLine();
        // Drops the four characters of "run " and everything from the last " (program ". If that
        // marker were missing, rfind gives npos and substr would run to the end.
        return line.empty() ? line : line.substr(4, line.rfind(L" (program ") - 4);
    }
    bool Logged(const std::wstring& line) const { return log.Has(line); }
    bool LoggedStartingWith(const std::wstring& start) const {
        return std::any_of(log.lines.begin(), log.lines.end(),
                           [&](const std::wstring& l) { return l.starts_with(start); });
    }

    // Declaration order is also construction order. The world, the recording log and the runner
    // must exist before services binds to them, and run, built last, needs services.install and
    // this observer.
    World world;
    platform::fake::RecordingLog log;
    fake::TestRunner background;
    WorldServices services{world, background, log};
    std::optional<Failure> failure;
    InstallRun run{services.install, *this};
};

const std::wstring kBesideLog = L"C:\\Logs\\Oru-setup-20261214-101500-1234-installer.log";

// With a setup log path, the installer's log goes beside it. With none (the relayed case), it goes
// to the host's temporary file. The single entry in installerLogs shows no other file was opened.
TEST(InstallerLog, TheInstallerIsToldToLogBesideTheSetupsLogOrInANewTemporaryFile) {
    LoggedRun beside;
    beside.log.path = L"C:\\Logs\\Oru-setup-20261214-101500-1234.log";
    beside.Install();
    EXPECT_TRUE(beside.RunLine().find(L"/NORESTART /RESTARTEXITCODE=3010 /LOG=\"" + kBesideLog + L"\" (program ") !=
                std::wstring::npos)
        << testing::PrintToString(beside.RunLine());
    // The path is logged quoted, so each backslash appears doubled.
    EXPECT_TRUE(beside.Logged(L"The installer's log: \"C:\\\\Logs\\\\Oru-setup-20261214-101500-1234-installer.log\""));
    EXPECT_TRUE(beside.world.installerLogs.contains(kBesideLog));

    // The elevated copy's lines go to the copy that started it: its log has
    // no path here, and none chosen by another is opened.
    LoggedRun relayed;
    relayed.Install();
    const std::wstring temporary = *relayed.world.temporaryLog;
    EXPECT_TRUE(relayed.RunLine().find(L" /LOG=\"" + temporary + L"\" (program ") != std::wstring::npos)
        << testing::PrintToString(relayed.RunLine());
    EXPECT_TRUE(relayed.Logged(L"The installer's log: " + support::QuotedText(temporary)));
    EXPECT_EQ(relayed.world.installerLogs.size(), 1u);
}

// A refused log file or no temporary file only drops /LOG. The install still reaches Stage::Done,
// and the reason is logged.
TEST(InstallerLog, WithoutAFileForItsLogTheInstallerRunsAndTheLogSaysWhy) {
    LoggedRun refused;
    refused.log.path = L"C:\\Logs\\Oru-setup-20261214-101500-1234.log";
    refused.world.installerLogRefusal = L"a link (reparse point), which is never written through";
    refused.Install();
    EXPECT_EQ(refused.RunLine().find(L"/LOG="), std::wstring::npos);
    EXPECT_TRUE(refused.Logged(
        L"The installer runs without /LOG: its log \"C:\\\\Logs\\\\Oru-setup-20261214-101500-1234-installer.log\" was "
        L"not taken: a link (reparse point), which is never written through"));
    EXPECT_EQ(refused.run.CurrentStage(), Stage::Done);

    LoggedRun noTemporary;
    noTemporary.world.temporaryLog = std::nullopt;
    noTemporary.Install();
    EXPECT_EQ(noTemporary.RunLine().find(L"/LOG="), std::wstring::npos);
    EXPECT_TRUE(noTemporary.LoggedStartingWith(L"The installer runs without /LOG: no new file could be made"));
    EXPECT_EQ(noTemporary.run.CurrentStage(), Stage::Done);
}

// Runs once beside the setup's log and once with a temporary file, since the /LOG argument differs
// in length between the two.
TEST(InstallerLog, AFolderThatFitsWithoutTheLogIsNotRefusedForIt) {
    for (const bool besideTheSetupsLog : {true, false}) {
        SCOPED_TRACE(besideTheSetupsLog ? "beside the setup's log" : "a temporary file");
        const std::wstring setupLog = besideTheSetupsLog ? L"C:\\Logs\\Oru-setup-20261214-101500-1234.log" : L"";
        LoggedRun probe;
        probe.log.path = setupLog;
        probe.Install();
        const std::wstring withLog = probe.CommandLine();
        // The probe's command line cut at " /LOG=" gives the length the line has without a log
        // argument.
        const std::wstring without = withLog.substr(0, withLog.find(L" /LOG="));
        ASSERT_NE(without, withLog);
        // The longest folder that fits without /LOG, too long with it.
        LoggedRun longest;
        longest.log.path = setupLog;
        // Adding kMaxCommandLine minus that length in 'x's to "C:\\Oru" makes the line without
        // /LOG exactly kMaxCommandLine long. With /LOG it would be too long, so the run must drop
        // the log rather than refuse the folder.
        longest.Install(L"C:\\Oru" + std::wstring(kMaxCommandLine - without.size(), L'x'));
        EXPECT_EQ(longest.run.CurrentStage(), Stage::Done) << "installed";
        EXPECT_EQ(longest.CommandLine().size(), kMaxCommandLine);
        EXPECT_EQ(longest.CommandLine().find(L"/LOG="), std::wstring::npos);
        EXPECT_TRUE(longest.LoggedStartingWith(L"The installer runs without /LOG: with its log "));
        if (besideTheSetupsLog) {
            // Beside the setup's log, the file is only made once /LOG is kept, so dropping it
            // leaves installerLogs empty.
            EXPECT_TRUE(longest.world.installerLogs.empty()) << "no file made for nothing";
        }
    }
}

TEST(InstallerLog, AFailedInstallersLastLinesFollowItsExitCodeEachQuoted) {
    std::string written;
    for (int i = 1; i <= 45; ++i) written += "Line " + std::to_string(i) + "\r\n";
    written += "Erro: \"C:\\Oru\\OruServ.exe\" \x1B[2J 100%\r\n";
    const struct {
        const char* name;
        std::int32_t exitCode;
        std::string installerLog;
        std::vector<std::wstring> expected;  // the lines after the exit code's, up to the removal
    } cases[] = {
        {"failed",
         5,
         written,
         {L"The last 40 lines of the installer's log:", L"Installer: \"Line 7\"", L"Installer: \"Line 45\"",
          L"Installer: \"Erro: \\x22C:\\\\Oru\\\\OruServ.exe\\x22 \\x1B[2J 100\\x25\""}},
        {"failed, leaving nothing", 2, "", {L"The installer left nothing in its log"}},
        {"succeeded", 0, written, {}},
        {"succeeded, Windows to restart", support::exit_codes::kRestartRequired, written, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LoggedRun r;
        r.log.path = L"C:\\Logs\\Oru-setup-20261214-101500-1234.log";
        r.world.exitCode = c.exitCode;
        r.world.installerLogText = c.installerLog;
        r.Install();
        const auto ended = std::find_if(r.log.lines.begin(), r.log.lines.end(), [&](const std::wstring& l) {
            return l.starts_with(L"The installer ended with exit code " + std::to_wstring(c.exitCode) + L" after ");
        });
        ASSERT_NE(ended, r.log.lines.end());
        // Only the lines between the exit-code line and the removal line are compared; successful
        // codes add none.
        const auto removed = std::find(ended, r.log.lines.end(), L"Removed the installer and its private folder");
        const std::vector<std::wstring> after(ended + 1, removed);
        // Only the "failed" case has four expected entries; those are spot checks of the header,
        // the first and last numbered lines, and the escaped line, not the whole list.
        if (c.expected.size() == 4) {
            ASSERT_EQ(after.size(), 41u);
            EXPECT_EQ(after.front(), c.expected[0]);
            EXPECT_EQ(after[1], c.expected[1]);
            EXPECT_EQ(after[39], c.expected[2]);
            EXPECT_EQ(after[40], c.expected[3]);
        } else {
            EXPECT_EQ(after, c.expected);
        }
    }
}

// A code with a meaning ends its line with ": " and the words; code 0 ends right after " s", with
// nothing added.
TEST(InstallerLog, TheExitCodeIsLoggedWithItsMeaning) {
    LoggedRun r;
    r.world.exitCode = 5;
    r.Install();
    EXPECT_TRUE(std::any_of(r.log.lines.begin(), r.log.lines.end(), [](const std::wstring& l) {
        return l.starts_with(L"The installer ended with exit code 5 after ") &&
               l.ends_with(L" s: cancelled or aborted during the installation");
    }));
    LoggedRun succeeded;
    succeeded.Install();
    EXPECT_TRUE(std::any_of(succeeded.log.lines.begin(), succeeded.log.lines.end(), [](const std::wstring& l) {
        return l.starts_with(L"The installer ended with exit code 0 after ") && l.ends_with(L" s");
    })) << "nothing more for 0";
}

// The fake has no exit code in both runs. With launchError 5 the failure carries that system code
// and its message. Without one, the failure is that the file was no longer the one written, and
// launchError stays empty.
TEST(InstallerLog, AnInstallerWindowsWouldNotStartGivesTheSystemsCode) {
    LoggedRun refused;
    refused.world.exitCode = std::nullopt;
    refused.world.launchError = 5;
    refused.Install();
    ASSERT_TRUE(refused.failure);
    EXPECT_EQ(refused.failure->fault, Fault::InstallerNotStarted);
    EXPECT_EQ(refused.failure->launchError, std::optional<std::uint32_t>(5));
    EXPECT_TRUE(refused.Logged(L"The installer could not be started: Windows error 5, \"Access is denied.\""));

    LoggedRun swapped;
    swapped.world.exitCode = std::nullopt;
    swapped.Install();
    ASSERT_TRUE(swapped.failure);
    EXPECT_EQ(swapped.failure->fault, Fault::InstallerNotStarted);
    EXPECT_FALSE(swapped.failure->launchError) << "no system error when the file was no longer the one written";
    EXPECT_TRUE(swapped.Logged(L"The installer could not be started: it was no longer the file written"));
}

}  // namespace
}  // namespace oru::install
