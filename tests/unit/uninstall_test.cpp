/*
 * Tests the /uninstall path in two layers: ParseUninstallString, which turns a registry uninstall
 * command into a program and a quoted command line, and Uninstall, run over fakes. The parser
 * table passes each string with an isFile predicate and checks either the rebuilt command line or
 * the reason it was refused. UninstallScenario seeds a MemoryRegistry with the product's uninstall
 * entry and the setup's key. It also sends firewall calls and the fake uninstaller's runs into
 * world.log, so a single list records their order. The Uninstall tests read step positions from
 * that list, keys from the registry and lines from the RecordingLog.
 */
#include "app/uninstall.h"

#include <algorithm>

#include <gtest/gtest.h>

#include "install/fake/fake_uninstaller_runner.h"
#include "install/fake/test_runner.h"
#include "install_world.h"
#include "platform/fake/memory_registry.h"
#include "platform/fake/recording_log.h"

namespace oru::app {
namespace {

using install::ParseUninstallString;
using platform::fake::MemoryRegistry;

// Uninstall reads its version, location and commands from this entry. When the entry is absent,
// Uninstall names this key in its "Nothing to uninstall" line.
const std::wstring kProductEntry = L"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Oru_is1";
// This is the setup's own key, which Uninstall removes only after the uninstaller succeeds. The
// scenario creates it by storing rbRede under it.
const std::wstring kSetupKey = L"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Oru";
// The space in the folder name makes quoting matter. This is the only file the scenario's runner
// reports as existing.
const std::wstring kUninstaller = L"C:\\Oru Lojas\\unins000.exe";

TEST(UninstallString, IsTakenApartAsWindowsTakesAProgramsNameOffACommandLine) {
    // Only these three exact paths count as files. The unquoted path with spaces is therefore
    // refused as "not an existing file", which shows the program name is taken up to the first
    // blank rather than guessed at.
    const auto isFile = [](const std::wstring& path) {
        return path == kUninstaller || path == L"C:\\Oru\\unins000.exe" || path == L"\\\\loja\\c$\\Oru\\unins000.exe";
    };
    const struct {
        const char* name;
        std::wstring text;
        std::wstring extra;
        // An empty expected command line means the case expects a refusal, with the reason given
        // in refused.
        std::wstring commandLine;  // empty: refused
        std::wstring refused;
    } cases[] = {
        {"a quoted path with spaces", L"\"C:\\Oru Lojas\\unins000.exe\"", L"", L"\"C:\\Oru Lojas\\unins000.exe\"", L""},
        {"with its arguments, the extra after them", L"\"C:\\Oru Lojas\\unins000.exe\" /S  ", L"/NORESTART",
         L"\"C:\\Oru Lojas\\unins000.exe\" /S /NORESTART", L""},
        {"unquoted", L"C:\\Oru\\unins000.exe", L"", L"\"C:\\Oru\\unins000.exe\"", L""},
        {"unquoted with arguments", L"  C:\\Oru\\unins000.exe\t/SILENT", L"", L"\"C:\\Oru\\unins000.exe\" /SILENT",
         L""},
        {"on a share", L"\\\\loja\\c$\\Oru\\unins000.exe", L"", L"\"\\\\loja\\c$\\Oru\\unins000.exe\"", L""},
        {"an unquoted path with spaces is not guessed at", L"C:\\Oru Lojas\\unins000.exe", L"", L"",
         L"its program is not an existing file"},
        {"a relative path", L"unins000.exe /S", L"", L"", L"its program is not an absolute path"},
        {"a path relative to a drive's current folder", L"C:unins000.exe", L"", L"",
         L"its program is not an absolute path"},
        {"a missing file", L"\"C:\\Oru\\outro.exe\"", L"", L"", L"its program is not an existing file"},
        {"empty", L"", L"/VERYSILENT", L"", L"it is empty"},
        {"blank", L"  \t", L"", L"", L"it is empty"},
        {"an open quote", L"\"C:\\Oru Lojas\\unins000.exe", L"", L"", L"its quote is not closed"},
        {"a quote followed by more", L"\"C:\\Oru\"\\unins000.exe", L"", L"",
         L"its program's quote is followed by more"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The extra switches follow the string's own arguments after a single space, with trailing
        // blanks dropped. For example, "\"...\" /S  " plus "/NORESTART" gives "\"...\" /S
        // /NORESTART". A tab separator also comes back as one space, and an unquoted program comes
        // back quoted.
        const install::ParsedUninstaller parsed = ParseUninstallString(c.text, c.extra, isFile);
        if (c.commandLine.empty()) {
            // A refusal leaves command empty, even when extra switches were given, as in the
            // "empty" case with /VERYSILENT.
            EXPECT_FALSE(parsed.command);
            EXPECT_EQ(parsed.refused, c.refused);
        } else {
            ASSERT_TRUE(parsed.command);
            EXPECT_EQ(parsed.command->commandLine, c.commandLine);
            EXPECT_EQ(parsed.command->commandLine.find(L'"', 1) - 1, parsed.command->program.size());
        }
    }
}

// /uninstall over a recorded world: the product installed into
// C:\Oru Lojas, its programs and the firewall recorded in one list.
struct UninstallScenario {
    // The firewall lines and the runner's "uninstall ..." lines share world.log, so Step can
    // compare their positions.
    UninstallScenario() {
        world.onCallWithString = [this](const std::wstring& method, const std::wstring& argument) {
            world.log.push_back(L"firewall " + method + L" " + argument);
        };
        // Clearing this list makes the uninstaller "gone", which the parser then refuses.
        runner.files = {kUninstaller};
        // The trailing backslash is stored here, but the logged folder and the firewall paths show
        // the folder joined with a single backslash.
        registry.Put(kProductEntry, L"InstallLocation", MemoryRegistry::Text(L"C:\\Oru Lojas\\"));
        registry.Put(kProductEntry, L"DisplayVersion", MemoryRegistry::Text(L"4.1.0"));
        registry.Put(kProductEntry, L"UninstallString", MemoryRegistry::Text(L"\"" + kUninstaller + L"\""));
        // The quiet command comes first. One test blanks it to make Uninstall fall back to
        // UninstallString.
        registry.Put(kProductEntry, L"QuietUninstallString", MemoryRegistry::Text(L"\"" + kUninstaller + L"\" /S"));
        registry.Put(kSetupKey, L"rbRede", MemoryRegistry::Dword(0));
    }
    int Run() {
        // stop.stop stops the programs using the same world whose process list the tests fill.
        UninstallServices services{stop.stop, world, registry, runner, log};
        return Uninstall(services);
    }
    // This returns the index of the first exact match, or world.log.size() when the step is
    // absent, so callers test presence by comparing against the size.
    std::size_t Step(const std::wstring& step) const {
        return static_cast<std::size_t>(std::find(world.log.begin(), world.log.end(), step) - world.log.begin());
    }

    install::World world;
    platform::fake::RecordingLog log;
    install::fake::TestRunner background;
    // Both stop and runner are declared after world, background and log because their initialisers
    // take those members by reference, and members are built in declaration order.
    install::WorldServices stop{world, background, log};
    MemoryRegistry registry;
    install::fake::FakeUninstallerRunner runner{world.log};
};

// This is how the fake runner records a run: the command line, then the program in parentheses.
const std::wstring kQuietRun = L"uninstall \"" + kUninstaller + L"\" /S (program " + kUninstaller + L")";

TEST(Uninstall, StopsTheProgramsRunsTheUninstallerThenRemovesWhatTheSetupAdded) {
    UninstallScenario u;
    // A running OruAdmin.exe makes "close OruAdmin.exe" the first step expected.
    u.world.processes.Start("OruAdmin.exe");
    EXPECT_EQ(u.Run(), 0);
    const std::vector<std::wstring> order = {L"close OruAdmin.exe", kQuietRun,
                                             L"firewall Remove C:\\Oru Lojas\\OruServ.exe",
                                             L"firewall Remove C:\\Oru Lojas\\OruAdmin.exe"};
    // Each step must be present, and each must come after the one before it in the list.
    for (std::size_t i = 0; i < order.size(); ++i) {
        SCOPED_TRACE(order[i]);
        ASSERT_LT(u.Step(order[i]), u.world.log.size());
        if (i > 0) {
            EXPECT_LT(u.Step(order[i - 1]), u.Step(order[i]));
        }
    }
    EXPECT_FALSE(u.registry.HasKey(kSetupKey));
    // The log escapes quoted values: backslashes are doubled and inner quotes appear as \x22.
    for (const std::wstring line : {
             L"Uninstalling version \"4.1.0\" from \"C:\\\\Oru Lojas\"",
             L"QuietUninstallString: \"\\x22C:\\\\Oru Lojas\\\\unins000.exe\\x22 /S\"",
             L"Running the uninstaller: \"\\x22C:\\\\Oru Lojas\\\\unins000.exe\\x22 /S\"",
             L"The uninstaller ended with exit code 0",
             L"Firewall entry \"Oru Servidor\" for \"C:\\\\Oru Lojas\\\\OruServ.exe\": removed",
             L"Firewall entry \"Oru Admin\" for \"C:\\\\Oru Lojas\\\\OruAdmin.exe\": removed",
             L"Removed the setup's key HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Oru",
             L"Uninstalled",
         }) {
        EXPECT_TRUE(u.log.Has(line)) << "the log tells: " << testing::PrintToString(line);
    }
}

TEST(Uninstall, WithoutAQuietCommandTheCommandGetsInnoSetupsQuietSwitches) {
    UninstallScenario u;
    // An empty QuietUninstallString counts as absent, so UninstallString is run with the three
    // switches checked below appended.
    u.registry.Put(kProductEntry, L"QuietUninstallString", MemoryRegistry::Text(L""));
    EXPECT_EQ(u.Run(), 0);
    EXPECT_LT(u.Step(L"uninstall \"" + kUninstaller + L"\" /VERYSILENT /SUPPRESSMSGBOXES /NORESTART (program " +
                     kUninstaller + L")"),
              u.world.log.size());
}

TEST(Uninstall, EndsWithADocumentedCodeOrTheUninstallersOwn) {
    const struct {
        const char* name;
        std::function<void(UninstallScenario&)> arrange;
        // This is the code Run must return: either a fixed code, or the uninstaller's own code
        // passed through, as with 7 and 3010.
        int exitCode;
        std::wstring told;
        bool ran;           // the uninstaller was started
        bool cleanedAfter;  // the firewall entries and the setup's key went
    } cases[] = {
        {"nothing installed", [](UninstallScenario& u) { u.registry = MemoryRegistry(); }, 1605,
         L"Nothing to uninstall: there is no uninstall entry "
         L"HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Oru_is1",
         false, false},
        {"a relative uninstaller",
         [](UninstallScenario& u) {
             // The refusal ends the run with 1603 and nothing is started, even though
             // UninstallString itself would still parse.
             u.registry.Put(kProductEntry, L"QuietUninstallString", MemoryRegistry::Text(L"unins000.exe /S"));
         },
         1603, L"Nothing uninstalled: the uninstall entry's command was refused: its program is not an absolute path",
         false, false},
        {"the uninstaller gone", [](UninstallScenario& u) { u.runner.files.clear(); }, 1603,
         L"Nothing uninstalled: the uninstall entry's command was refused: its program is not an existing file", false,
         false},
        {"the programs not stopped", [](UninstallScenario& u) { u.world.failStop = true; }, 1603,
         L"Nothing uninstalled: the product's programs could not be stopped: the running programs could not be "
         L"listed",
         false, false},
        {"the uninstaller not started", [](UninstallScenario& u) { u.runner.exitCode = std::nullopt; }, 1619,
         L"The uninstaller could not be started: Windows error 5, \"Access is denied.\"", true, false},
        {"the uninstaller failing", [](UninstallScenario& u) { u.runner.exitCode = 7; }, 7,
         L"The firewall entries and the setup's key stay: the product is still installed", true, false},
        {"a restart asked for", [](UninstallScenario& u) { u.runner.exitCode = 3010; }, 3010, L"Uninstalled", true,
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        UninstallScenario u;
        // The arrangement changes a fresh scenario before Run, so the cases cannot affect one
        // another.
        c.arrange(u);
        EXPECT_EQ(u.Run(), c.exitCode);
        EXPECT_TRUE(u.log.Has(c.told)) << testing::PrintToString(u.log.lines);
        // A run counts as started whenever the runner recorded an attempt. That is why the case
        // with no exit code still has ran true.
        const bool ran = std::any_of(u.world.log.begin(), u.world.log.end(),
                                     [](const std::wstring& l) { return l.starts_with(L"uninstall "); });
        EXPECT_EQ(ran, c.ran);
        const bool firewall = std::any_of(u.world.log.begin(), u.world.log.end(),
                                          [](const std::wstring& l) { return l.starts_with(L"firewall "); });
        EXPECT_EQ(firewall, c.cleanedAfter);
        // The setup's key stays unless the cleanup ran. The exception is 1605, where the registry
        // was replaced with an empty one and the key never existed.
        EXPECT_EQ(u.registry.HasKey(kSetupKey), !c.cleanedAfter && c.exitCode != 1605);
    }
}

}  // namespace
}  // namespace oru::app
