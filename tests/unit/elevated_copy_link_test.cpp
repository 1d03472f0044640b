/*
 * Exercises the link between the elevated copy of the setup and the copy that started it. On the
 * copy's side, RelayedLog and RelayedProductStarter send messages through a channel. On the
 * starter's side, ElevatedCopyMessages turns each message into a log line tagged with the copy's
 * id, or into one start of the product. LoopbackChannel stands in for the pipe by calling Handle
 * directly, so a send and its handling finish in one call. Messages begin with a type letter: L
 * carries a log line, and S carries a kind digit and a folder. A separate starter for the desktop
 * user maps each launch outcome to one log line.
 */
#include "app/elevated_copy_link.h"

#include <vector>

#include <gtest/gtest.h>

#include "platform/fake/recording_log.h"
#include "wizard/fake/recording_starter.h"

namespace oru::app {
namespace {

using wizard::ProgramKind;

using wizard::fake::RecordingStarter;

// Hands each message straight to the starter's side, as the pipe does, and
// refuses one too long, as the pipe does.
struct LoopbackChannel final : platform::StarterChannel {
    explicit LoopbackChannel(ElevatedCopyMessages& messages) : messages_(messages) {}
    bool Send(const std::wstring& message) override {
        // A failed send, from broken or from a message longer than kLongestChannelMessage, returns
        // false. That is what sends the relayed starter to its own fallback starter.
        if (broken || message.size() > platform::kLongestChannelMessage) return false;
        // 4242 plays the copy's id and comes back as the [4242] prefix of every relayed log line.
        messages_.Handle(4242, message);
        return true;
    }
    bool broken = false;

private:
    ElevatedCopyMessages& messages_;
};

// Records each request as path|parameters and returns the preset result, so a case can choose any
// launch outcome.
struct FakeUserLauncher final : platform::UserLauncher {
    platform::UserLaunch StartAsUser(const std::wstring& path, const std::wstring& parameters) override {
        asked.push_back(path + L"|" + parameters);
        return result;
    }
    platform::UserLaunch result{platform::UserLaunch::Outcome::Started};
    std::vector<std::wstring> asked;
};

// What the starter does with what an elevated copy, or whoever got hold of
// the copy's end, might send: it starts only the product program of a whole
// folder, with the product's own parameters, once.
TEST(ElevatedCopyLink, TheStarterRunsNothingButTheProductOnTheCopysWord) {
    // Each case uses a fresh log and starter. A started entry reads path, space, parameters. The
    // server gets afterinst and the administration program gets nothing, which leaves a trailing
    // space. Refused folders are logged quoted, with backslashes doubled and quotes and line
    // breaks escaped, so one message stays one log line. An S followed by 3 is an unknown kind and
    // is ignored. An empty folder after S1 is refused as not a whole path.
    const struct {
        const char* name;
        std::vector<std::wstring> messages;
        std::vector<std::wstring> started;
        std::vector<std::wstring> logged;
    } cases[] = {
        {"a log line, with the copy's id", {L"LExit code 0"}, {}, {L"[4242] Exit code 0"}},
        {"the server", {StartProductMessage(ProgramKind::Server, L"C:\\Oru")}, {L"C:\\Oru\\OruServ.exe afterinst"}, {}},
        {"the administration program",
         {StartProductMessage(ProgramKind::Admin, L"\\\\srv\\lojas\\Oru\\")},
         {L"\\\\srv\\lojas\\Oru\\OruAdmin.exe "},
         {}},
        {"only once",
         {L"S1C:\\Oru", L"S1C:\\Outro"},
         {L"C:\\Oru\\OruServ.exe afterinst"},
         {L"Refused a second start of the product from the elevated copy: \"C:\\\\Outro\""}},
        {"no other kind of program",
         {L"S3C:\\Windows\\System32\\cmd.exe"},
         {},
         {L"Ignored a message from the elevated copy: \"S3C:\\\\Windows\\\\System32\\\\cmd.exe\""}},
        {"no parameters smuggled in the folder",
         {L"S1C:\\Oru\" & calc & \""},
         {},
         {L"Refused to start the product in a folder that is no whole path: \"C:\\\\Oru\\x22 & calc & \\x22\""}},
        {"no line break in the folder",
         {L"S1C:\\Oru\r\nX"},
         {},
         {L"Refused to start the product in a folder that is no whole path: \"C:\\\\Oru\\r\\nX\""}},
        {"no relative folder",
         {L"S2Oru"},
         {},
         {L"Refused to start the product in a folder that is no whole path: \"Oru\""}},
        {"no empty folder", {L"S1"}, {}, {L"Refused to start the product in a folder that is no whole path: \"\""}},
        {"no kind at all", {L"S"}, {}, {L"Ignored a message from the elevated copy: \"S\""}},
        {"no message of another type",
         {L"Xcalc.exe"},
         {},
         {L"Ignored a message from the elevated copy: \"Xcalc.exe\""}},
        {"an empty message is nothing", {L""}, {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        platform::fake::RecordingLog log;
        RecordingStarter starter;
        ElevatedCopyMessages messages(log, starter);
        // All messages of a case go through one ElevatedCopyMessages, so the rule of one start
        // holds across them: the second S1 is refused even with a valid folder.
        for (const auto& message : c.messages) messages.Handle(4242, message);
        EXPECT_EQ(starter.Started(), c.started);
        EXPECT_EQ(log.lines, c.logged);
    }
}

// Wires both sides through the loopback. The copy's log lines and start requests reach the
// starter's log and starter. itself is the fallback, used only when the channel refuses the send.
TEST(ElevatedCopyLink, TheElevatedCopyLogsAndStartsThroughItsStarter) {
    platform::fake::RecordingLog starterLog;
    RecordingStarter starter;
    ElevatedCopyMessages messages(starterLog, starter);
    LoopbackChannel channel(messages);
    RelayedLog copyLog(channel);
    RecordingStarter itself;
    RelayedProductStarter relayed(channel, itself, copyLog);

    // Arrives in the starter's log unchanged except for the [4242] prefix.
    copyLog.Write(L"Start-up: UAC active: yes, elevated: yes; install in this process");
    // The relayed start also logs its request through copyLog, so the starter's log gets that line
    // too, with the command's path quoted and escaped.
    relayed.Start(ProgramKind::Server, L"D:\\Lojas\\Oru");
    EXPECT_EQ(starter.Started(), std::vector<std::wstring>{L"D:\\Lojas\\Oru\\OruServ.exe afterinst"});
    EXPECT_TRUE(itself.Started().empty()) << "the elevated copy starts nothing itself";
    EXPECT_EQ(
        starterLog.lines,
        (std::vector<std::wstring>{
            L"[4242] Start-up: UAC active: yes, elevated: yes; install in this process",
            L"[4242] Asked the copy that started this one to start the product: \"D:\\\\Lojas\\\\Oru\\\\OruServ.exe\" "
            L"afterinst"}));

    // The starter gone: the copy starts it with the desktop user's rights.
    channel.broken = true;
    // With the channel refusing, the request goes to itself instead. The administration program
    // takes no parameters, hence the trailing space.
    relayed.Start(ProgramKind::Admin, L"D:\\Lojas\\Oru");
    EXPECT_EQ(itself.Started(), std::vector<std::wstring>{L"D:\\Lojas\\Oru\\OruAdmin.exe "});
}

// Builds at least atLeast + 10 characters: shift x's, then repeats of d and a surrogate pair,
// three code units each. Shifts of 0, 1 and 2 move the pairs across every position, so one of the
// three strings puts a pair's first half exactly at the cut.
std::wstring Halves(std::size_t atLeast, std::size_t shift) {
    std::wstring line(shift, L'x');
    while (line.size() < atLeast + 10) line += L"d\xD83D\xDE00";
    return line;
}

// A command line made long enough not to fit the channel still reaches the
// log: cut, with a marker that says how much went.
TEST(ElevatedCopyLink, ALineTooLongForTheChannelArrivesCut) {
    // A line of fits characters is expected to arrive whole, and a line one longer is expected to
    // be cut.
    const std::size_t fits = platform::kLongestChannelMessage - 1;
    const struct {
        const char* name;
        std::wstring line;
    } cases[] = {
        {"as long as fits", std::wstring(fits, L'a')},
        {"one more", std::wstring(fits + 1, L'b')},
        {"a command line of 100000 characters", L"command line: " + std::wstring(100000, L'c')},
        // Shifted by one and two, one of these puts a character's halves on
        // both sides of the cut.
        {"characters of two halves", Halves(fits, 0)},
        {"characters of two halves, shifted by one", Halves(fits, 1)},
        {"characters of two halves, shifted by two", Halves(fits, 2)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        platform::fake::RecordingLog starterLog;
        RecordingStarter starter;
        ElevatedCopyMessages messages(starterLog, starter);
        LoopbackChannel channel(messages);
        RelayedLog(channel).Write(c.line);
        ASSERT_EQ(starterLog.lines.size(), 1u) << "the line is not dropped";
        // Drops the id prefix so the rest can be compared with the line that was sent.
        const std::wstring logged = starterLog.lines.front().substr(std::wstring(L"[4242] ").size());
        if (c.line.size() <= fits) {
            EXPECT_EQ(logged, c.line);
            continue;
        }
        // rfind takes the last marker, so the check lands on the marker the cut added at the end,
        // even if the kept text resembled it.
        const std::size_t marker = logged.rfind(L"\u2026 [cut, ");
        ASSERT_NE(marker, std::wstring::npos);
        EXPECT_EQ(c.line.substr(0, marker), logged.substr(0, marker)) << "the line's beginning is kept";
        // The number in the marker counts the characters of the original line after the kept part.
        // For the 100000-character line, that is its whole length minus the kept length.
        EXPECT_EQ(logged.substr(marker), L"\u2026 [cut, " + std::to_wstring(c.line.size() - marker) + L" characters]");
        // The kept part must not end on a high surrogate (0xD800 to 0xDBFF), so no character is
        // split between what is kept and what is cut.
        EXPECT_FALSE(logged[marker - 1] >= 0xD800 && logged[marker - 1] <= 0xDBFF) << "no half character";
    }
}

TEST(ElevatedCopyLink, TheUserStarterTellsTheLogHowItWent) {
    using Outcome = platform::UserLaunch::Outcome;
    using platform::ShellRefusal;
    // Every expected line ends with the command: its path quoted, with backslashes doubled, then
    // afterinst.
    const std::wstring what = L": \"C:\\\\Oru\\\\OruServ.exe\" afterinst";
    const std::wstring notShell = L", not to the user's shell with limited rights" + what;
    const struct {
        platform::UserLaunch result;
        std::wstring logged;
    } cases[] = {
        {{Outcome::Started}, L"Started the product for the user" + what},
        {{Outcome::NoDesktopShell},
         L"Did not start the product: no desktop shell to take the user's rights from" + what},
        {{Outcome::ShellNotLimited, ShellRefusal::ThisProcess},
         L"Did not start the product: the desktop shell window belongs to this setup process" + notShell},
        {{Outcome::ShellNotLimited, ShellRefusal::AnotherSetupCopy},
         L"Did not start the product: the desktop shell window belongs to another copy of the setup program" +
             notShell},
        {{Outcome::ShellNotLimited, ShellRefusal::ElevatedToken},
         L"Did not start the product: the desktop shell window belongs to a process with an elevated token" + notShell},
        {{Outcome::ShellNotLimited, ShellRefusal::IntegrityAboveMedium},
         L"Did not start the product: the desktop shell window belongs to a process above medium integrity" + notShell},
        {{Outcome::Failed}, L"Could not start the product" + what},
    };
    // Whatever the outcome, the launcher is asked exactly once for the server path with afterinst,
    // and exactly one line is logged.
    for (const auto& c : cases) {
        FakeUserLauncher launcher;
        launcher.result = c.result;
        platform::fake::RecordingLog log;
        UserProductStarter(launcher, log).Start(ProgramKind::Server, L"C:\\Oru");
        EXPECT_EQ(launcher.asked, std::vector<std::wstring>{L"C:\\Oru\\OruServ.exe|afterinst"});
        EXPECT_EQ(log.lines, std::vector<std::wstring>{c.logged});
    }
}

}  // namespace
}  // namespace oru::app
