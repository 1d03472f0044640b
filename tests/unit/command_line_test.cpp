/*
 * Tests ParseCommandLine and the helpers that rebuild a command line for the elevated copy.
 * ParseCommandLine turns the arguments after the program name into a ParsedCommandLine. It holds
 * the options (presence, folder, mode, log file, help, channel, switches passed on to the product
 * installer) plus a note for each recognised switch borrowed from other setup tools. It also keeps
 * the first refused argument, with an error text. ElevatedCopyParameters and QuoteArgument build
 * the relaunch line. The local SplitAsWindows splits that line back as the platform would, so
 * round-trip tests can parse what the copy receives and compare options. The last test hands
 * parsed options to the wizard form through ChooseOnWizard.
 */
#include "app/command_line.h"

#include <map>
#include <vector>

#include <gtest/gtest.h>

#include "app/startup.h"
#include "support/quoted_text.h"
#include "wizard_fixture.h"

namespace oru::app {
namespace {

using install::InstallMode;

// Shorthand for an absent string option in the case tables.
const std::optional<std::wstring> kNone;

// Options start with '/' and match names in any case, while values keep their case and spaces. For
// a repeated option the last one counts, and verysilent outranks silent in either order. The first
// argument is kept apart and never read as an option. After "ELEV" a log path is recorded as
// ignored rather than taken.
TEST(CommandLine, TakesOptionsAsDeploymentToolsWriteThem) {
    const struct {
        const char* name;
        std::vector<std::wstring> arguments;
        Presence presence;
        std::optional<std::wstring> folder;
        std::optional<InstallMode> mode;
        std::optional<std::wstring> logFile;
        bool help;
    } cases[] = {
        {"nothing", {}, Presence::Wizard, kNone, {}, kNone, false},
        {"the first argument's words are no options", {L"NOELEV"}, Presence::Wizard, kNone, {}, kNone, false},
        {"and neither are later words", {L"afterinst", L"mais", L"dois"}, Presence::Wizard, kNone, {}, kNone, false},
        {"very silent with everything",
         {L"/verysilent", L"/dir=C:\\Pasta com espaços\\Oru", L"/mode=admin", L"/log=C:\\oru.log"},
         Presence::VerySilent,
         L"C:\\Pasta com espaços\\Oru",
         InstallMode::Admin,
         L"C:\\oru.log",
         false},
        {"after NOELEV, in any order",
         {L"NOELEV", L"/mode=server", L"/silent", L"/dir=D:\\Oru"},
         Presence::Silent,
         L"D:\\Oru",
         InstallMode::Server,
         kNone,
         false},
        {"names and modes in any case",
         {L"/SILENT", L"/Dir=D:\\Oru", L"/MODE=Local", L"/Log=x.log"},
         Presence::Silent,
         L"D:\\Oru",
         InstallMode::Local,
         L"x.log",
         false},
        {"a value keeps its case and spaces",
         {L"/dir=E:\\Lojas Oru "},
         Presence::Wizard,
         L"E:\\Lojas Oru ",
         {},
         kNone,
         false},
        {"a share's folder",
         {L"/dir=\\\\servidor\\lojas\\Oru"},
         Presence::Wizard,
         L"\\\\servidor\\lojas\\Oru",
         {},
         kNone,
         false},
        {"a value may hold '='", {L"/log=C:\\a=b.log"}, Presence::Wizard, kNone, {}, L"C:\\a=b.log", false},
        {"the last of a repeated option counts",
         {L"/dir=C:\\Um", L"/mode=admin", L"/dir=C:\\Dois", L"/mode=server"},
         Presence::Wizard,
         L"C:\\Dois",
         InstallMode::Server,
         kNone,
         false},
        {"very silent outweighs silent, in either order",
         {L"/verysilent", L"/silent"},
         Presence::VerySilent,
         kNone,
         {},
         kNone,
         false},
        {"silent twice is silent", {L"/silent", L"/silent"}, Presence::Silent, kNone, {}, kNone, false},
        {"help", {L"/?"}, Presence::Wizard, kNone, {}, kNone, true},
        {"help, long, with others", {L"/HELP", L"/silent"}, Presence::Silent, kNone, {}, kNone, true},
        {"the elevated copy's channel",
         {L"ELEV", L"/verysilent", L"/channel=oru-setup-0123456789abcdef0123456789abcdef", L"afterinst"},
         Presence::VerySilent,
         kNone,
         {},
         kNone,
         false},
        // "ELEV" may come from a standard user through an administrator's
        // prompt: the path it names is never opened, channel or not.
        {"ELEV's log, with the channel",
         {L"ELEV", L"/verysilent", L"/channel=oru-setup-0123456789abcdef0123456789abcdef",
          L"/log=C:\\Users\\adm\\Start Menu\\Programs\\Startup\\x.bat"},
         Presence::VerySilent,
         kNone,
         {},
         kNone,
         false},
        {"ELEV's log, without the channel",
         {L"ELEV", L"/verysilent", L"/log=C:\\Users\\adm\\Start Menu\\Programs\\Startup\\x.bat"},
         Presence::VerySilent,
         kNone,
         {},
         kNone,
         false},
        // Anything but "ELEV" was started elevated by its own caller
        // (SYSTEM from a deployment tool), who chose the log.
        {"elev in small letters is no elevated copy",
         {L"elev", L"/log=C:\\oru.log"},
         Presence::Wizard,
         kNone,
         {},
         L"C:\\oru.log",
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ParsedCommandLine parsed = ParseCommandLine(c.arguments);
        const CommandLineOptions& o = parsed.options;
        EXPECT_EQ(parsed.error, L"");
        // firstArgument is always the first argument verbatim, option or not, and empty when there
        // are none.
        EXPECT_EQ(o.firstArgument, c.arguments.empty() ? L"" : c.arguments.front());
        EXPECT_EQ(o.presence, c.presence);
        EXPECT_EQ(o.folder, c.folder);
        EXPECT_EQ(o.mode, c.mode);
        EXPECT_EQ(o.logFile, c.logFile);
        EXPECT_EQ(o.help, c.help);
        // logIgnored depends on the exact, case-sensitive "ELEV"; in this table a /log= is always
        // the last argument, so checking back() finds it.
        EXPECT_EQ(o.logIgnored, o.firstArgument == L"ELEV" && c.arguments.back().starts_with(L"/log="));
        // In this table a channel appears only as the third argument of an ELEV line, so this
        // finds every case that should set it.
        EXPECT_EQ(o.channel.has_value(), c.arguments.size() > 2 && c.arguments[2].starts_with(L"/channel="));
    }
    // The channel value is kept whole, with only the "/channel=" prefix removed.
    const ParsedCommandLine elevated =
        ParseCommandLine(std::vector<std::wstring>{L"ELEV", L"/channel=oru-setup-0123456789abcdef0123456789abcdef"});
    EXPECT_EQ(elevated.options.channel, L"oru-setup-0123456789abcdef0123456789abcdef");
}

// Borrowed switches are mapped onto this program's own or just noted. Each note quotes the
// argument as given and says whether it was taken, mapped ("taken as /verysilent") or means
// nothing here. The notes come in argument order.
TEST(CommandLine, TakesTheSwitchesOfOtherSetupPrograms) {
    const struct {
        const char* name;
        std::vector<std::wstring> arguments;
        Presence presence;
        std::optional<std::wstring> folder;
        bool noMessageBoxes;
        std::vector<std::wstring> notes;
    } cases[] = {
        {"Inno Setup's line, as admins copy it",
         {L"/VERYSILENT", L"/SUPPRESSMSGBOXES", L"/NORESTART", L"/SP-", L"/LOG=C:\\oru.log"},
         Presence::VerySilent,
         kNone,
         true,
         {L"Option \"/SUPPRESSMSGBOXES\": taken: no message box is shown",
          L"Option \"/NORESTART\": taken: this program never restarts Windows itself",
          L"Option \"/SP-\": means nothing here: no question comes before the wizard"}},
        {"Inno Setup's applications switches",
         {L"/silent", L"/NOCANCEL", L"/CLOSEAPPLICATIONS", L"/FORCECLOSEAPPLICATIONS", L"/NOCLOSEAPPLICATIONS",
          L"/NORESTARTAPPLICATIONS", L"/RESTARTAPPLICATIONS"},
         Presence::Silent,
         kNone,
         false,
         {L"Option \"/NOCANCEL\": means nothing here: an unattended run cannot be cancelled anyway",
          L"Option \"/CLOSEAPPLICATIONS\": taken: the product's programs are always closed first",
          L"Option \"/FORCECLOSEAPPLICATIONS\": taken: the product's programs are always closed first",
          L"Option \"/NOCLOSEAPPLICATIONS\": means nothing here: the product's programs are always closed first",
          L"Option \"/NORESTARTAPPLICATIONS\": taken: an unattended run starts no program",
          L"Option \"/RESTARTAPPLICATIONS\": means nothing here: an unattended run starts no program"}},
        {"NSIS's silence", {L"/S"}, Presence::VerySilent, kNone, false, {L"Option \"/S\": taken as /verysilent"}},
        // NSIS puts /D= last and unquoted: the system splits it at each space.
        {"NSIS's folder, the rest of the line",
         {L"/mode=admin", L"/S", L"/D=C:\\Lojas\\Oru", L"Teste"},
         Presence::VerySilent,
         L"C:\\Lojas\\Oru Teste",
         false,
         {L"Option \"/S\": taken as /verysilent", L"Option /D= taken as /dir="}},
        {"Windows Installer's quiet",
         {L"/quiet", L"/norestart"},
         Presence::VerySilent,
         kNone,
         false,
         {L"Option \"/quiet\": taken as /verysilent",
          L"Option \"/norestart\": taken: this program never restarts Windows itself"}},
        {"Windows Installer's qn",
         {L"/qn"},
         Presence::VerySilent,
         kNone,
         false,
         {L"Option \"/qn\": taken as /verysilent"}},
        {"Windows Installer's passive",
         {L"/passive"},
         Presence::Silent,
         kNone,
         false,
         {L"Option \"/passive\": taken as /silent"}},
        // msiexec's levels: no user interface at all, or a basic or
        // reduced one that asks nothing.
        {"Windows Installer's q",
         {L"/q"},
         Presence::VerySilent,
         kNone,
         false,
         {L"Option \"/q\": taken as /verysilent"}},
        {"Windows Installer's qn+, in capitals",
         {L"/QN+"},
         Presence::VerySilent,
         kNone,
         false,
         {L"Option \"/QN+\": taken as /verysilent"}},
        {"Windows Installer's basic levels",
         {L"/qb", L"-qb-", L"/QB!", L"/qb+"},
         Presence::Silent,
         kNone,
         false,
         {L"Option \"/qb\": taken as /silent", L"Option \"-qb-\": taken as /silent",
          L"Option \"/QB!\": taken as /silent", L"Option \"/qb+\": taken as /silent"}},
        {"Windows Installer's reduced level",
         {L"/qr"},
         Presence::Silent,
         kNone,
         false,
         {L"Option \"/qr\": taken as /silent"}},
        {"no user interface outweighs a basic one",
         {L"/q", L"/qb"},
         Presence::VerySilent,
         kNone,
         false,
         {L"Option \"/q\": taken as /verysilent", L"Option \"/qb\": taken as /silent"}},
        {"options begun with '-'",
         {L"-verysilent", L"-dir=D:\\Oru", L"-SUPPRESSMSGBOXES"},
         Presence::VerySilent,
         L"D:\\Oru",
         true,
         {L"Option \"-SUPPRESSMSGBOXES\": taken: no message box is shown"}},
        {"/LOG alone: the default log",
         {L"/LOG"},
         Presence::Wizard,
         kNone,
         false,
         {L"Option /log without a file: the log goes to the default file"}},
        {"words are told",
         {L"afterinst", L"mais"},
         Presence::Wizard,
         kNone,
         false,
         {L"Word \"afterinst\": the start-up's first argument", L"Word \"mais\": ignored"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ParsedCommandLine parsed = ParseCommandLine(c.arguments);
        EXPECT_EQ(parsed.error, L"");
        EXPECT_EQ(parsed.options.presence, c.presence);
        EXPECT_EQ(parsed.options.folder, c.folder);
        // NoMessageBoxes is true either from the explicit switch or because the run is unattended.
        EXPECT_EQ(parsed.options.NoMessageBoxes(), c.noMessageBoxes || parsed.options.Unattended());
        // suppressMessageBoxes records only the explicit switch, never the silence level.
        EXPECT_EQ(parsed.options.suppressMessageBoxes, c.noMessageBoxes);
        EXPECT_EQ(parsed.notes, c.notes);
    }
    // An upper-case /LOG= takes its file like /log=.
    EXPECT_EQ(ParseCommandLine(std::vector<std::wstring>{L"/LOG=C:\\oru.log"}).options.logFile, L"C:\\oru.log");
    // A bare /LOG after a file resets to the default log: the last log option counts, even one
    // without a file.
    EXPECT_EQ(ParseCommandLine(std::vector<std::wstring>{L"/log=C:\\oru.log", L"/LOG"}).options.logFile, kNone)
        << "the last counts";
}

// /log="FILE" as this program writes it; /log FILE and /l*v FILE as
// Windows Installer's users do: the file is the next argument.
TEST(CommandLine, TakesTheLogFileAfterTheOptionAsWindowsInstallersUsersWriteIt) {
    const struct {
        const char* name;
        std::vector<std::wstring> arguments;
        std::optional<std::wstring> logFile;
        bool logIgnored;
        Presence presence;
        std::vector<std::wstring> notes;
    } cases[] = {
        {"/log and the file", {L"/log", L"C:\\x.log"}, L"C:\\x.log", false, Presence::Wizard, {}},
        {"/LOG and a file with spaces, then more",
         {L"/LOG", L"C:\\Pasta com espaços\\x.log", L"/qn"},
         L"C:\\Pasta com espaços\\x.log",
         false,
         Presence::VerySilent,
         {L"Option \"/qn\": taken as /verysilent"}},
        {"/l*v",
         {L"/qn", L"/l*v", L"C:\\x.log"},
         L"C:\\x.log",
         false,
         Presence::VerySilent,
         {L"Option \"/qn\": taken as /verysilent", L"Option \"/l*v\": taken as /log"}},
        {"/l", {L"/l", L"x.log"}, L"x.log", false, Presence::Wizard, {L"Option \"/l\": taken as /log"}},
        {"/lv, begun with '-'",
         {L"-lv", L"C:\\x.log"},
         L"C:\\x.log",
         false,
         Presence::Wizard,
         {L"Option \"-lv\": taken as /log"}},
        {"/L*VX in capitals",
         {L"/L*VX", L"C:\\x.log"},
         L"C:\\x.log",
         false,
         Presence::Wizard,
         {L"Option \"/L*VX\": taken as /log"}},
        {"every letter msiexec knows",
         {L"/liwearucmopvx+!*", L"C:\\x.log"},
         L"C:\\x.log",
         false,
         Presence::Wizard,
         {L"Option \"/liwearucmopvx+!*\": taken as /log"}},
        // The file is never opened by the elevated copy, however it is named.
        {"ELEV's /log and the file",
         {L"ELEV", L"/log", L"C:\\Startup\\x.bat"},
         kNone,
         true,
         Presence::Wizard,
         {L"Word \"ELEV\": the start-up's first argument"}},
        {"ELEV's /l*v and the file",
         {L"ELEV", L"/l*v", L"C:\\Startup\\x.bat"},
         kNone,
         true,
         Presence::Wizard,
         {L"Word \"ELEV\": the start-up's first argument", L"Option \"/l*v\": taken as /log"}},
        // As before: without a file, the default log.
        {"/log before another option",
         {L"/log", L"/silent"},
         kNone,
         false,
         Presence::Silent,
         {L"Option /log without a file: the log goes to the default file"}},
        {"/l*v last",
         {L"/l*v"},
         kNone,
         false,
         Presence::Wizard,
         {L"Option \"/l*v\": taken as /log", L"Option /log without a file: the log goes to the default file"}},
        {"the last log counts",
         {L"/log=C:\\a.log", L"/l*v", L"C:\\b.log"},
         L"C:\\b.log",
         false,
         Presence::Wizard,
         {L"Option \"/l*v\": taken as /log"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ParsedCommandLine parsed = ParseCommandLine(c.arguments);
        EXPECT_EQ(parsed.error, L"");
        EXPECT_EQ(parsed.options.logFile, c.logFile);
        EXPECT_EQ(parsed.options.logIgnored, c.logIgnored);
        EXPECT_EQ(parsed.options.presence, c.presence);
        // The consumed file argument must not produce its own "Word" note.
        EXPECT_EQ(parsed.notes, c.notes) << "the file is no word of its own";
    }
}

// A /dir= value must be one whole argument. A bare word right after it, a '/' inside it, or a
// quote inside it each mean the shell split or merged the folder. The error text tells how to
// quote it instead.
TEST(CommandLine, RefusesAFolderTheSystemSplitOrRanIntoAnotherOption) {
    const struct {
        const char* name;
        std::vector<std::wstring> arguments;
        std::wstring badArgument;
        std::wstring error;
    } cases[] = {
        {"an unquoted folder with a space",
         {L"/verysilent", L"/dir=C:\\Lojas\\Oru", L"Teste"},
         L"Teste",
         L"a word right after /dir=, the rest of a folder holding a space: quote the folder, as "
         L"/dir=\"C:\\Lojas\\Oru Teste\""},
        {"a closing quote with no space before the next option",
         {L"/dir=C:\\x/mode=server"},
         L"/dir=C:\\x/mode=server",
         L"the folder holds \"/\", another option run into it: quote the folder, as /dir=\"C:\\Lojas\\Oru Teste\", "
         L"with a space before the next option"},
        {"a backslash that escaped the closing quote",
         {L"/dir=C:\\Oru\" /log=C:\\oru.log"},
         L"/dir=C:\\Oru\" /log=C:\\oru.log",
         L"the folder holds a quote: a backslash before a closing quote escapes it, so write /dir=\"C:\\Oru\" "
         L"without the last backslash"},
        {"an option after NSIS's folder",
         {L"/S", L"/D=C:\\Oru", L"/mode=admin"},
         L"/D=C:\\Oru",
         L"the folder holds \"/\", another option run into it: quote the folder, as /dir=\"C:\\Lojas\\Oru Teste\", "
         L"with a space before the next option"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ParsedCommandLine parsed = ParseCommandLine(c.arguments);
        EXPECT_EQ(parsed.badArgument, c.badArgument);
        EXPECT_EQ(parsed.error, c.error);
    }
    // A word after another option keeps its old meaning: none.
    EXPECT_EQ(ParseCommandLine(std::vector<std::wstring>{L"/mode=admin", L"Teste"}).error, L"");
}

// Each line must name its first unacceptable argument and give a reason. Folders must be absolute
// paths with no quotes or control characters. Modes must be known. Passed-on values may not hold
// quotes or control characters. The channel must be well formed and follow "ELEV" exactly.
TEST(CommandLine, RefusesWhatItCannotTakeAndSaysWhich) {
    const struct {
        const char* name;
        std::vector<std::wstring> arguments;
        std::wstring badArgument;
    } cases[] = {
        {"an unknown option", {L"/silent", L"/quietly", L"/mode=admin"}, L"/quietly"},
        {"an unknown option begun with '-'", {L"-x"}, L"-x"},
        {"another setup program's switch takes no value", {L"/SP-=1"}, L"/SP-=1"},
        {"an option's name must be whole", {L"/silentx"}, L"/silentx"},
        {"a flag takes no value", {L"/silent=yes"}, L"/silent=yes"},
        {"an unknown mode", {L"/verysilent", L"/mode=servidor"}, L"/mode=servidor"},
        {"an empty mode", {L"/mode="}, L"/mode="},
        {"the mode without a value", {L"/mode"}, L"/mode"},
        {"an empty folder", {L"/dir="}, L"/dir="},
        {"a folder of spaces", {L"/dir=   "}, L"/dir=   "},
        {"the folder without a value", {L"/dir"}, L"/dir"},
        // Relative to a folder that differs between the tool, the elevated
        // copy (System32) and the installer.
        {"a relative folder", {L"/dir=Oru"}, L"/dir=Oru"},
        {"a folder relative to a drive's current folder", {L"/dir=C:Oru"}, L"/dir=C:Oru"},
        {"a folder relative to the current drive", {L"/dir=\\Oru"}, L"/dir=\\Oru"},
        {"a folder after a space", {L"/dir= E:\\Oru"}, L"/dir= E:\\Oru"},
        {"a quote in the folder", {L"/dir=C:\\a\" /mode=server"}, L"/dir=C:\\a\" /mode=server"},
        {"a control character in the folder", {L"/dir=C:\\a\tb"}, L"/dir=C:\\a\tb"},
        {"an empty log", {L"/log="}, L"/log="},
        {"a quote in the log", {L"/log=C:\\a\".log"}, L"/log=C:\\a\".log"},
        {"a new line in the log", {L"/log=C:\\a\n.log"}, L"/log=C:\\a\n.log"},
        {"a quote in the log after /log", {L"/log", L"C:\\a\".log"}, L"/log"},
        {"an empty log after /l*v", {L"/l*v", L""}, L"/l*v"},
        {"a letter msiexec's log does not know", {L"/l*z", L"C:\\x.log"}, L"/l*z"},
        {"a level msiexec does not know", {L"/qx"}, L"/qx"},
        // The product installer's switches: a value could end early and
        // add a switch of its own to the installer's line.
        {"a quote in a passed-on value", {L"/TASKS=a\" /DIR=\"C:\\Windows"}, L"/TASKS=a\" /DIR=\"C:\\Windows"},
        {"a control character in a passed-on value", {L"/GROUP=a\tb"}, L"/GROUP=a\tb"},
        {"a passed-on value without '='", {L"/TASKS"}, L"/TASKS"},
        {"a passed-on switch takes no value", {L"/NOICONS=1"}, L"/NOICONS=1"},
        {"a passed-on name must be whole", {L"/TASKSX=a"}, L"/TASKSX=a"},
        {"Inno Setup's other switches stay unknown", {L"/COMPONENTS=a"}, L"/COMPONENTS=a"},
        // The channel is the elevated copy's alone, and leads only to a pipe of ours.
        {"a channel without ELEV",
         {L"/channel=oru-setup-0123456789abcdef0123456789abcdef"},
         L"/channel=oru-setup-0123456789abcdef0123456789abcdef"},
        {"a channel after elev",
         {L"elev", L"/channel=oru-setup-0123456789abcdef0123456789abcdef"},
         L"/channel=oru-setup-0123456789abcdef0123456789abcdef"},
        {"a channel that climbs out of the pipes",
         {L"ELEV", L"/channel=oru-setup-0123456789abcdef0123456789abcdef\\..\\..\\C:\\x"},
         L"/channel=oru-setup-0123456789abcdef0123456789abcdef\\..\\..\\C:\\x"},
        {"a channel of another name",
         {L"ELEV", L"/channel=other-0123456789abcdef0123456789abcdef"},
         L"/channel=other-0123456789abcdef0123456789abcdef"},
        {"a channel too short", {L"ELEV", L"/channel=oru-setup-0123"}, L"/channel=oru-setup-0123"},
        {"a channel in capitals",
         {L"ELEV", L"/channel=oru-setup-0123456789ABCDEF0123456789ABCDEF"},
         L"/channel=oru-setup-0123456789ABCDEF0123456789ABCDEF"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ParsedCommandLine parsed = ParseCommandLine(c.arguments);
        EXPECT_EQ(parsed.badArgument, c.badArgument);
        EXPECT_NE(parsed.error, L"") << "a refusal says why";
    }

    // The first refusal is told, and the options after it still count: the
    // refusal itself is logged and stays silent.
    const ParsedCommandLine parsed =
        ParseCommandLine(std::vector<std::wstring>{L"/mode=x", L"/dir=", L"/verysilent", L"/log=C:\\l.log"});
    EXPECT_EQ(parsed.badArgument, L"/mode=x");
    EXPECT_EQ(parsed.options.presence, Presence::VerySilent);
    EXPECT_EQ(parsed.options.logFile, L"C:\\l.log");
}

// QuoteArgument always wraps in quotes. It doubles any run of backslashes that ends at a quote,
// including the closing one, and escapes each inner quote. In "a\"b", the one backslash before the
// quote becomes two, plus one escaping the quote, giving a\\\"b inside quotes. Empty gives "".
TEST(CommandLine, QuotingKeepsEachArgumentWhole) {
    const struct {
        std::wstring argument;
        std::wstring quoted;
    } cases[] = {
        {L"/dir=C:\\Oru", L"\"/dir=C:\\Oru\""},
        {L"/dir=C:\\Pasta com espaços\\Oru", L"\"/dir=C:\\Pasta com espaços\\Oru\""},
        // A trailing backslash would otherwise escape the closing quote and
        // swallow the next option into the folder.
        {L"/dir=C:\\Oru\\", L"\"/dir=C:\\Oru\\\\\""},
        {L"/dir=\\\\servidor\\share\\\\", L"\"/dir=\\\\servidor\\share\\\\\\\\\""},
        {L"a\\\"b", L"\"a\\\\\\\"b\""},
        {L"", L"\"\""},
    };
    for (const auto& c : cases) EXPECT_EQ(QuoteArgument(c.argument), c.quoted);
}

// The copy's line starts with "ELEV". It drops the first argument's words, the log, help and
// /NORESTART, and writes the mode in lower case. An argument holding a space or ending in a
// backslash is quoted through QuoteArgument; the others stay bare.
TEST(CommandLine, TheElevatedCopyGetsTheOptionsAndNothingMore) {
    const struct {
        std::vector<std::wstring> arguments;
        std::wstring parameters;
    } cases[] = {
        {{}, L"ELEV"},
        {{L"afterinst", L"mais", L"dois"}, L"ELEV"},
        // The log stays with this process, which writes the copy's lines.
        {{L"/verysilent", L"/dir=C:\\Pasta com espaços\\", L"/mode=ADMIN", L"/log=C:\\logs\\oru.log"},
         L"ELEV /verysilent \"/dir=C:\\Pasta com espaços\\\\\" /mode=admin"},
        // A value that looks like more options stays one value.
        {{L"/silent", L"/dir=C:\\x -mode=server -log=C:\\Windows\\win.ini"},
         L"ELEV /silent \"/dir=C:\\x -mode=server -log=C:\\Windows\\win.ini\""},
        {{L"/mode=local", L"/help"}, L"ELEV /mode=local"},
        {{L"/SUPPRESSMSGBOXES", L"/NORESTART"}, L"ELEV /SUPPRESSMSGBOXES"},
        {{L"/verysilent", L"/ALLOWDOWNGRADE"}, L"ELEV /verysilent /allowdowngrade"},
    };
    for (const auto& c : cases) {
        const ParsedCommandLine parsed = ParseCommandLine(c.arguments);
        ASSERT_TRUE(parsed.error.empty());
        EXPECT_EQ(ElevatedCopyParameters(parsed.options), c.parameters);
    }
}

// The arguments after the program's name as Windows splits a command line
// (CommandLineToArgvW): white space parts them outside quotes; backslashes
// are themselves except before a quote, where each pair gives one and an
// odd one makes the quote a character of the argument.
std::vector<std::wstring> SplitAsWindows(std::wstring_view line) {
    // Reads the whole line in one pass, index i shared with the space test.
    std::vector<std::wstring> arguments;
    std::size_t i = 0;
    // Only called after i has been checked against the line's size.
    const auto space = [&] { return line[i] == L' ' || line[i] == L'\t'; };
    for (;;) {
        while (i < line.size() && space()) ++i;
        if (i == line.size()) return arguments;
        std::wstring argument;
        bool quoted = false;
        // Inside quotes white space belongs to the argument; outside it ends the argument.
        while (i < line.size() && (quoted || !space())) {
            if (line[i] == L'\\') {
                std::size_t backslashes = 0;
                // Counts the whole run of backslashes so the character after it decides their
                // meaning.
                for (; i < line.size() && line[i] == L'\\'; ++i) ++backslashes;
                const bool beforeQuote = i < line.size() && line[i] == L'"';
                // Four backslashes then a quote give two, and the quote toggles quoting; three
                // then a quote give one, plus a literal quote on the next line.
                argument.append(beforeQuote ? backslashes / 2 : backslashes, L'\\');
                // An odd count escapes the quote, so it is added as a character and consumed here.
                if (beforeQuote && backslashes % 2 == 1) argument += line[i++];
            } else if (line[i] == L'"') {
                // A quote only toggles the state and is never kept, which is how a"b c"d becomes
                // ab cd.
                quoted = !quoted;
                ++i;
            } else {
                argument += line[i++];
            }
        }
        // A lone pair of quotes yields an empty argument, which is still pushed.
        arguments.push_back(std::move(argument));
    }
}

// The first line mixes doubled spaces, a tab, an escaped trailing backslash, an escaped quote and
// an empty argument.
TEST(CommandLine, SplittingAsWindowsGivesBackEachQuotedArgument) {
    EXPECT_EQ(SplitAsWindows(L"ELEV  /silent\t\"/dir=C:\\a b\\\\\" x\\y \"a\\\"b\" \"\""),
              (std::vector<std::wstring>{L"ELEV", L"/silent", L"/dir=C:\\a b\\", L"x\\y", L"a\"b", L""}));
    EXPECT_EQ(SplitAsWindows(L"a\"b c\"d"), std::vector<std::wstring>{L"ab cd"}) << "a quote within an argument";
    // Quoting then splitting must give each value back exactly, twice on one line, so a quoted
    // argument never bleeds into the next.
    for (const std::wstring argument : {L"", L"C:\\Oru\\", L"a\\\"b", L"\\\\srv\\x y\\\\", L" \" \\\" "}) {
        EXPECT_EQ(SplitAsWindows(QuoteArgument(argument) + L" " + QuoteArgument(argument)),
                  (std::vector<std::wstring>{argument, argument}));
    }
}

// Inno Setup's switches for the product installer's own choices go to it as
// given, its value quoted, one of each (the last).
TEST(CommandLine, PassesTheProductInstallersOwnSwitchesOn) {
    const struct {
        const char* name;
        std::vector<std::wstring> arguments;
        std::vector<std::wstring> installerSwitches;
        std::wstring elevatedCopy;
    } cases[] = {
        {"none", {L"/verysilent"}, {}, L"ELEV /verysilent"},
        {"tasks",
         {L"/verysilent", L"/TASKS=desktopicon"},
         {L"/TASKS=\"desktopicon\""},
         L"ELEV /verysilent /TASKS=desktopicon"},
        {"every one, in any case, in the table's order",
         {L"/nogroup", L"/group=Oru Sistemas", L"/Lang=brazilianportuguese", L"/mergetasks=!desktopicon,quicklaunch",
          L"/tasks=", L"-NOICONS"},
         {L"/NOICONS", L"/TASKS=\"\"", L"/MERGETASKS=\"!desktopicon,quicklaunch\"", L"/LANG=\"brazilianportuguese\"",
          L"/GROUP=\"Oru Sistemas\"", L"/NOGROUP"},
         L"ELEV /NOICONS /TASKS= \"/MERGETASKS=!desktopicon,quicklaunch\" /LANG=brazilianportuguese "
         L"\"/GROUP=Oru Sistemas\" /NOGROUP"},
        {"the last of a repeated one",
         {L"/TASKS=a", L"/NOICONS", L"/TASKS=b"},
         {L"/NOICONS", L"/TASKS=\"b\""},
         L"ELEV /NOICONS /TASKS=b"},
        // Between quotes on the installer's line, what looks like a switch
        // stays part of the value.
        {"a value that looks like switches",
         {L"/GROUP=x /DIR=C:\\Windows /TYPE=Admin"},
         {L"/GROUP=\"x /DIR=C:\\Windows /TYPE=Admin\""},
         L"ELEV \"/GROUP=x /DIR=C:\\Windows /TYPE=Admin\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ParsedCommandLine parsed = ParseCommandLine(c.arguments);
        ASSERT_EQ(parsed.error, L"") << parsed.badArgument;
        EXPECT_EQ(InstallerSwitchTexts(parsed.options), c.installerSwitches);
        EXPECT_EQ(ElevatedCopyParameters(parsed.options), c.elevatedCopy);
        // The copy re-parses its own split line and must pass the same switches on, so nothing is
        // lost or altered across the relaunch.
        const ParsedCommandLine elevated = ParseCommandLine(SplitAsWindows(c.elevatedCopy));
        EXPECT_EQ(InstallerSwitchTexts(elevated.options), c.installerSwitches)
            << "the elevated copy passes the same on";
    }
    // A passed-on switch is noted with its argument quoted as given.
    EXPECT_EQ(ParseCommandLine(std::vector<std::wstring>{L"/TASKS=desktopicon"}).notes,
              std::vector<std::wstring>{L"Option \"/TASKS=desktopicon\": passed on to the product installer"});
}

// Values each value option of the table is tried with; an option missing
// here fails the round trip below.
const std::map<std::wstring_view, std::vector<std::wstring>> kSampleValues = {
    {L"/dir",
     {L"C:\\Pasta com espaços\\Oru\\", L"\\\\servidor\\lojas\\Oru", L"C:\\x -mode=server -log=C:\\Windows\\win.ini"}},
    {L"/mode", {L"local", L"Server", L"ADMIN"}},
    {L"/log", {L"C:\\logs\\oru.log"}},
    {L"/channel", {L"oru-setup-0123456789abcdef0123456789abcdef"}},
    {L"/D", {L"C:\\Lojas\\Oru Teste"}},
    {L"/l", {L"C:\\logs\\oru.log"}},
    {L"/TASKS", {L"desktopicon", L"", L"!a,b c"}},
    {L"/MERGETASKS", {L"desktopicon\\x"}},
    {L"/LANG", {L"brazilianportuguese"}},
    {L"/GROUP", {L"Oru Sistemas /x"}},
};

// The options less those that stay behind on purpose, as the elevated copy
// must end up with them. Any other option the relaunch drops is a setting the
// deployment asked for and the installing copy never sees.
CommandLineOptions LessWhatStaysBehind(CommandLineOptions options) {
    options.firstArgument.clear();  // "ELEV" in the copy
    options.logFile.reset();        // the starter writes the copy's lines
    options.logIgnored = false;
    options.channel.reset();  // each relaunch makes its own
    options.help = false;     // the help ends the program before any relaunch
    return options;
}

// As the entry relaunches: the parameters, the channel, "afterinst" carried
// over; then split and parsed by the copy.
ParsedCommandLine Relaunched(const CommandLineOptions& options) {
    // The channel here differs from the samples, so the check below proves the copy takes the one
    // the relaunch adds, not one carried over.
    const std::wstring line = RelaunchParameters(ElevatedCopyParameters(options) + L" " + std::wstring(kChannelOption) +
                                                     L"oru-setup-fedcba9876543210fedcba9876543210",
                                                 options.firstArgument);
    // Split as the platform would, so quoting mistakes show up as wrong options.
    return ParseCommandLine(SplitAsWindows(line));
}

// Each name of every option is tried alone: flags as the bare name, valued kinds once per sample.
// It goes behind each of four first arguments, and also all together on one ELEV line. Each line
// must survive the relaunch with equal options, apart from what stays behind.
TEST(CommandLine, EveryOptionOfTheTableReachesTheElevatedCopy) {
    std::vector<std::vector<std::wstring>> lines;
    std::vector<std::wstring> everything = {L"ELEV"};
    std::wstring lastOfLine;
    for (const Option& option : kOptions) {
        for (const std::wstring_view name : option.names) {
            // Empty names in the table are skipped; they name nothing to try.
            if (name.empty()) continue;
            std::vector<std::wstring> arguments;
            if (option.kind != OptionKind::Value && option.kind != OptionKind::PassedOnWithValue) {
                arguments.emplace_back(name);
            } else {
                // Looked up by the first name, so an alias needs no entry of its own.
                const auto samples = kSampleValues.find(option.names[0]);
                ASSERT_NE(samples, kSampleValues.end())
                    << "no sample value for " << testing::PrintToString(std::wstring(name));
                for (const std::wstring& sample : samples->second)
                    arguments.push_back(std::wstring(name) + L"=" + sample);
            }
            for (const std::wstring& argument : arguments) {
                // NSIS's folder takes the rest of the line: it goes last.
                if (option.names[0] == L"/D") {
                    lastOfLine = argument;
                } else {
                    everything.push_back(argument);
                }
                // The same argument after no word, "NOELEV", "afterinst" and "ELEV", since the
                // first argument changes what some options may do.
                for (const std::wstring first : {L"", L"NOELEV", L"afterinst", L"ELEV"}) {
                    std::vector<std::wstring> line;
                    if (!first.empty()) line.push_back(first);
                    line.push_back(argument);
                    lines.push_back(line);
                }
            }
        }
    }
    everything.push_back(lastOfLine);
    lines.push_back(everything);
    // Both silence levels together, with a folder ending in a backslash, must still come back as
    // verysilent.
    lines.push_back({L"/verysilent", L"/silent", L"/dir=D:\\Oru\\", L"/mode=server", L"/SUPPRESSMSGBOXES"});
    // The folder split by the shell and rejoined from the last word must travel to the copy as one
    // argument.
    lines.push_back({L"afterinst", L"/passive", L"/D=C:\\Lojas\\Oru", L"Teste"});

    for (const auto& arguments : lines) {
        SCOPED_TRACE(testing::PrintToString(arguments));
        const ParsedCommandLine given = ParseCommandLine(arguments);
        // The only refusal allowed is a channel on a line that does not start with "ELEV".
        if (!given.error.empty()) {
            // The channel is an option to the elevated copy alone.
            EXPECT_TRUE(arguments.back().starts_with(kChannelOption) && arguments.front() != L"ELEV") << given.error;
            continue;
        }
        const ParsedCommandLine relaunched = Relaunched(given.options);
        EXPECT_EQ(relaunched.error, L"") << relaunched.badArgument;
        EXPECT_EQ(relaunched.options.firstArgument, L"ELEV");
        // Compared after clearing the parts that legitimately differ, so any other dropped or
        // changed option fails here.
        EXPECT_TRUE(LessWhatStaysBehind(relaunched.options) == LessWhatStaysBehind(given.options))
            << "the elevated copy was given: " << testing::PrintToString(ElevatedCopyParameters(given.options));
        EXPECT_EQ(relaunched.options.channel, L"oru-setup-fedcba9876543210fedcba9876543210");
    }
}

// Each option's sample sets something, so that the round trip above has
// something to carry (another setup program's noted switch sets nothing).
TEST(CommandLine, EveryOptionOfTheTableSetsSomething) {
    // The baseline: options after "ELEV" alone, so any difference comes from the one argument
    // added.
    const ParsedCommandLine nothing = ParseCommandLine(std::vector<std::wstring>{L"ELEV"});
    for (const Option& option : kOptions) {
        std::wstring argument(option.names[0]);
        SCOPED_TRACE(testing::PrintToString(argument));
        if (option.kind == OptionKind::Value || option.kind == OptionKind::PassedOnWithValue)
            argument += L"=" + kSampleValues.at(option.names[0]).front();
        // "ELEV" first so the channel option is accepted like the others.
        const ParsedCommandLine parsed = ParseCommandLine(std::vector<std::wstring>{L"ELEV", argument});
        EXPECT_EQ(parsed.error, L"");
        // Only options of the Noted kind may leave the options as they were; every other kind must
        // change something.
        EXPECT_EQ(parsed.options != nothing.options, option.kind != OptionKind::Noted);
        if (option.note != nullptr) {
            // An option with a note adds it last, as "Option", the quoted argument, a colon and
            // the note.
            EXPECT_EQ(parsed.notes.back(), L"Option " + support::QuotedText(argument) + L": " + option.note);
        }
    }
}

// ChooseOnWizard runs after FormCreate and overrides the form's folder and mode. Admin means
// network with the server box clear, server means network with it checked, and local leaves the
// box checked but disabled. For repeated modes the last one counts.
TEST(CommandLine, TheWizardShowsTheOptionsFolderAndMode) {
    const struct {
        std::vector<std::wstring> arguments;
        std::wstring folder;
        bool network;
        bool server;
        bool serverEnabled;
    } cases[] = {
        {{}, L"C:\\Oru", false, true, false},
        {{L"/dir=D:\\Lojas", L"/mode=admin"}, L"D:\\Lojas", true, false, true},
        {{L"/mode=server"}, L"C:\\Oru", true, true, true},
        {{L"/mode=admin", L"/mode=local"}, L"C:\\Oru", false, true, false},
    };
    for (const auto& c : cases) {
        wizard::test::FakeServices fakes;
        wizard::TFrmPri form(fakes.Services());
        form.FormCreate();
        ChooseOnWizard(ParseCommandLine(c.arguments).options, form);
        EXPECT_EQ(form.edPasta.Text(), c.folder);
        EXPECT_EQ(form.rbRede.Checked(), c.network);
        EXPECT_EQ(form.rbLocal.Checked(), !c.network);
        EXPECT_EQ(form.cbServ.Checked(), c.server);
        EXPECT_EQ(form.cbServ.Enabled(), c.serverEnabled);
    }
}

}  // namespace
}  // namespace oru::app
