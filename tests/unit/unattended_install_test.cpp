/*
 * Runs unattended installations end to end over recorded fakes. Each scenario parses a command
 * line and starts an UnattendedRun against an in-memory registry, a world of processes, drives and
 * files, a background runner and a progress window. It then checks the world's record of changing
 * steps, the written log, the registry values left behind and the exit code. The tests cover where
 * the folder and mode come from and which switches reach the carried installer. They also cover
 * how each failure maps to an exit code and outcome line, the version check before installing, and
 * when the setup-completed marker is removed and written.
 */
#include "app/unattended_install.h"

#include <stdexcept>

#include <gtest/gtest.h>

#include "install/fake/test_runner.h"
#include "install_world.h"
#include "platform/fake/memory_registry.h"
#include "platform/fake/recording_log.h"
#include "setup_completed_marker.h"
#include "support/exit_codes.h"
#include "support/quoted_text.h"
#include "wizard/frm_pri.h"

namespace oru::app {
namespace {

using install::CarriedInstaller;
using install::DamagedInstaller;
using install::SoundInstaller;
using platform::fake::MemoryRegistry;

// kInstallerKey holds the earlier installation's InstallLocation and DisplayVersion. kOruKey holds
// the remembered rbRede and cbServ values, and the log names the same key for the setup-completed
// marker.
const std::wstring kInstallerKey = L"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Oru_is1";
const std::wstring kOruKey = L"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Oru";
// This is the private-folder path the world hands out for the carried installer. The expected
// write, run and remove lines are built from it.
const std::wstring kInstaller = L"C:\\Temp\\oru-setup-0000000000abcdef\\setup_oru_.exe";
// Where the fake system makes the installer's log when the setup's own has no file.
const std::wstring kInstallerLogSwitch =
    L" /LOG=\"C:\\Windows\\Temp\\Oru-Setup-20261214-101500-0000abcd-installer.log\"";

// An unattended run over a recorded world, with no one at the keyboard.
struct UnattendedScenario {
    // On a parse error, the ASSERT returns only from this function. The run is then never started,
    // and the caller's later expectations fail.
    void Start(std::vector<std::wstring> arguments,
               std::shared_ptr<const CarriedInstaller> installer = SoundInstaller()) {
        const ParsedCommandLine parsed = ParseCommandLine(arguments);
        ASSERT_TRUE(parsed.error.empty());
        run.Start(parsed.options, std::move(installer));
    }
    bool Logged(const std::wstring& line) const { return log.Has(line); }
    // The steps the world saw that change something: stop, write, run, firewall.
    bool Touched() const { return !world.log.empty(); }
    // A remembered choice's number, as the registry holds it.
    std::optional<std::uint32_t> Remembered(const std::wstring& name) const {
        // Only a 4-byte DWORD counts as remembered, read little-endian, so bytes 01 00 00 00 give
        // 1. A missing key or name, another type or another size all give nullopt.
        const auto* values = registry.ValuesOf(kOruKey);
        if (values == nullptr || !values->contains(name)) return std::nullopt;
        const platform::RegistryValue& value = values->at(name);
        if (value.type != static_cast<std::uint32_t>(platform::RegistryType::Dword) || value.data.size() != 4) {
            return std::nullopt;
        }
        // The top byte is widened to uint32 before its 24-bit shift, so that shift is done in
        // unsigned arithmetic.
        return value.data[0] | value.data[1] << 8 | value.data[2] << 16 |
               static_cast<std::uint32_t>(value.data[3]) << 24;
    }

    // Members are initialised in declaration order. world, log and background must therefore
    // precede services, and registry, services and window must precede run, which is built from
    // them.
    install::World world;
    platform::fake::RecordingLog log;
    // Tests that set held step this runner with Next, taking one call per phase of the window.
    install::fake::TestRunner background;
    install::WorldServices services{world, background, log};
    MemoryRegistry registry;
    wizard::TFrmProgress window;
    UnattendedRun run{registry, services.install, window};
};

// TEST_F bodies use this fixture's members directly. Table tests build a fresh UnattendedScenario
// per case, so no state carries over between cases.
class Unattended : public ::testing::Test, protected UnattendedScenario {};

TEST_F(Unattended, InstallsWithTheOptionsAndTellsTheLogEachStep) {
    // A running process makes the run close it and record a sleep of 500 before it touches any
    // files.
    world.processes.Start("OruAdmin.exe");
    Start({L"/verysilent", L"/dir=D:\\Oru Lojas", L"/mode=admin"});
    // Admin mode passes /type=Admin and adds only the Admin firewall entry. The installer is
    // written into the private folder, run, and removed again before the firewall step.
    EXPECT_EQ(world.log, (std::vector<std::wstring>{
                             L"close OruAdmin.exe",
                             L"sleep 500",
                             L"make folder D:\\Oru Lojas",
                             L"write " + kInstaller + L" 0 bytes",
                             L"run " + kInstaller +
                                 L" /dir=\"D:\\Oru Lojas\" /silent /type=Admin /VERYSILENT /SUPPRESSMSGBOXES "
                                 L"/NORESTART /RESTARTEXITCODE=3010" +
                                 kInstallerLogSwitch + L" (program " + kInstaller + L")",
                             L"remove " + kInstaller,
                             L"firewall Oru Admin D:\\Oru Lojas\\OruAdmin.exe",
                         }));
    // Admin mode is stored as rbRede=1, cbServ=0. The table test below shows the same pair, read
    // back later, selecting Admin again.
    EXPECT_EQ(Remembered(L"rbRede"), 1u);
    EXPECT_EQ(Remembered(L"cbServ"), 0u);
    EXPECT_TRUE(window.Closed()) << "the run ends by itself";
    EXPECT_EQ(run.ExitCode(), 0);
    // Quoted values in the log have every backslash doubled, hence four backslashes per separator
    // in these literals. Each line is checked for presence only, not for order.
    const std::vector<std::wstring> story = {
        L"The carried installer is sound: 0 bytes",
        L"Folder: \"D:\\\\Oru Lojas\" (from /dir)",
        L"Mode: admin (from /mode)",
        L"Remembered the mode in HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Oru (32-bit "
        L"view): rbRede=1, cbServ=0",
        L"OruAdmin.exe: copy 1 of 1 asked to close",
        L"Private folder: \"C:\\\\Temp\\\\oru-setup-0000000000abcdef\"",
        L"Running the installer: " + support::QuotedText(kInstaller +
                                                         L" /dir=\"D:\\Oru Lojas\" /silent /type=Admin /VERYSILENT "
                                                         L"/SUPPRESSMSGBOXES /NORESTART /RESTARTEXITCODE=3010" +
                                                         kInstallerLogSwitch),
        L"Firewall entry \"Oru Admin\" for \"D:\\\\Oru Lojas\\\\OruAdmin.exe\": added",
        L"Outcome: installed",
    };
    for (const std::wstring& line : story) {
        EXPECT_TRUE(Logged(line)) << "missing: " << testing::PrintToString(line);
    }
}

TEST_F(Unattended, PassesTheProductInstallersOwnSwitchesOn) {
    // /qb gives the installer /silent without /VERYSILENT. /NOICONS, /TASKS and /GROUP follow
    // /type, with their values quoted. Without /mode the type is Servidor.
    Start({L"/qb", L"/dir=D:\\Oru", L"/GROUP=Oru Lojas", L"/TASKS=desktopicon", L"/NOICONS"});
    EXPECT_EQ(run.ExitCode(), 0);
    EXPECT_TRUE(Logged(L"Running the installer: " +
                       support::QuotedText(kInstaller +
                                           L" /dir=\"D:\\Oru\" /silent /type=Servidor /NOICONS /TASKS=\"desktopicon\" "
                                           L"/GROUP=\"Oru Lojas\" /SUPPRESSMSGBOXES /NORESTART /RESTARTEXITCODE=3010" +
                                           kInstallerLogSwitch)));
    // The duration varies between runs, so only the line's start and its " s" ending are checked.
    EXPECT_TRUE(std::any_of(log.lines.begin(), log.lines.end(), [](const std::wstring& l) {
        return l.starts_with(L"The installer ended with exit code 0 after ") && l.ends_with(L" s");
    }));
}

TEST_F(Unattended, WithoutOptionsTheEarlierInstallationsChoicesElseTheDefaults) {
    // Each case seeds the registry as an earlier installation would have left it, then runs with
    // /silent plus the case's options. With nothing seeded, the folder is C:\Oru and the type is
    // Servidor.
    const struct {
        const char* name;
        std::optional<std::wstring> installLocation;
        std::optional<std::pair<std::uint32_t, std::uint32_t>> remembered;  // rbRede, cbServ
        std::vector<std::wstring> arguments;
        std::wstring folder;
        std::wstring type;
        bool serverEntry;
    } cases[] = {
        {"no earlier installation", {}, {}, {}, L"C:\\Oru", L"/type=Servidor", true},
        {"an earlier network administration station", L"E:\\Loja\\", {{1, 0}}, {}, L"E:\\Loja", L"/type=Admin", false},
        {"an earlier network server", L"E:\\Loja\\", {{1, 1}}, {}, L"E:\\Loja", L"/type=Servidor", true},
        {"an earlier installation without the wizard's entry is local",
         L"E:\\Loja\\",
         {},
         {},
         L"E:\\Loja",
         L"/type=Servidor",
         true},
        {"an earlier installation that left no folder gives the default",
         L"",
         {{1, 0}},
         {},
         L"C:\\Oru",
         L"/type=Admin",
         false},
        {"an earlier installation's relative folder gives the default",
         L"OruRel\\",
         {{1, 0}},
         {},
         L"C:\\Oru",
         L"/type=Admin",
         false},
        {"the options win over the earlier installation",
         L"E:\\Loja\\",
         {{1, 0}},
         {L"/dir=F:\\Novo", L"/mode=server"},
         L"F:\\Novo",
         L"/type=Servidor",
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        UnattendedScenario scenario;
        if (c.installLocation)
            scenario.registry.Put(kInstallerKey, L"InstallLocation", MemoryRegistry::Text(*c.installLocation));
        // A remembered pair of 1, 0 selects Admin and 1, 1 selects Servidor. With no pair, the
        // earlier installation counts as local and gets Servidor.
        if (c.remembered) {
            scenario.registry.Put(kOruKey, L"rbRede", MemoryRegistry::Dword(c.remembered->first));
            scenario.registry.Put(kOruKey, L"cbServ", MemoryRegistry::Dword(c.remembered->second));
        }
        std::vector<std::wstring> arguments = {L"/silent"};
        arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
        scenario.Start(arguments);
        const auto ran = std::find_if(scenario.world.log.begin(), scenario.world.log.end(),
                                      [](const std::wstring& l) { return l.starts_with(L"run "); });
        ASSERT_NE(ran, scenario.world.log.end());
        // Matching this whole piece checks that the quoted folder, /silent and the type appear
        // side by side, in this order, in the run line.
        EXPECT_NE(ran->find(L" /dir=\"" + c.folder + L"\" /silent " + c.type + L" "), std::wstring::npos) << *ran;
        const bool serverEntry =
            std::find(scenario.world.log.begin(), scenario.world.log.end(),
                      L"firewall Oru Servidor " + c.folder + L"\\OruServ.exe") != scenario.world.log.end();
        EXPECT_EQ(serverEntry, c.serverEntry);
        EXPECT_EQ(scenario.run.ExitCode(), 0);
        // An empty or relative InstallLocation falls back to C:\Oru while the remembered mode
        // still applies. Only the relative one is logged as ignored.
        const bool ignoredLogged = scenario.Logged(
            L"Ignored the earlier installation's folder \"OruRel\" "
            L"(InstallLocation of Oru_is1): it is not a whole path");
        EXPECT_EQ(ignoredLogged, c.installLocation == L"OruRel\\");
    }
}

TEST_F(Unattended, AFailedInstallerGivesItsCodeAndTheLogShowsIt) {
    // A started installer's exit code, negative ones included, becomes the run's exit code. One
    // that never starts gives kInstallerNotStarted. No case adds a firewall entry.
    const struct {
        std::optional<std::int32_t> result;
        int exitCode;
        std::wstring line;
        std::wstring outcome;
    } cases[] = {
        {3, 3, L"The installer ended with exit code 3 after ", L"Outcome: not installed: the installer failed"},
        {-1, -1, L"The installer ended with exit code -1 after ", L"Outcome: not installed: the installer failed"},
        {std::nullopt, support::exit_codes::kInstallerNotStarted, L"The installer could not be started",
         L"Outcome: not installed: the installer could not be started"},
    };
    for (const auto& c : cases) {
        UnattendedScenario scenario;
        // world.exitCode is what the world's installer returns; nullopt makes starting it fail.
        scenario.world.exitCode = c.result;
        scenario.Start({L"/verysilent"});
        EXPECT_EQ(scenario.run.ExitCode(), c.exitCode);
        EXPECT_TRUE(scenario.window.Closed());
        EXPECT_TRUE(std::any_of(scenario.log.lines.begin(), scenario.log.lines.end(),
                                [&](const std::wstring& l) { return l.starts_with(c.line); }));
        EXPECT_TRUE(scenario.Logged(c.outcome));
        EXPECT_TRUE(std::none_of(scenario.world.log.begin(), scenario.world.log.end(), [](const std::wstring& l) {
            return l.starts_with(L"firewall ");
        })) << "no entries for programs that were not installed";
        EXPECT_TRUE(scenario.Logged(L"No firewall entries: the product was not installed"));
    }
}

TEST_F(Unattended, TheInstallerAsksNoOneEither) {
    // The presence switch only decides whether /VERYSILENT is added. /silent, /SUPPRESSMSGBOXES,
    // /NORESTART and /RESTARTEXITCODE=3010 go to the installer in both cases.
    const struct {
        const wchar_t* presence;
        std::wstring options;
    } cases[] = {
        {L"/silent", L" /silent /type=Servidor /SUPPRESSMSGBOXES /NORESTART /RESTARTEXITCODE=3010"},
        {L"/verysilent", L" /silent /type=Servidor /VERYSILENT /SUPPRESSMSGBOXES /NORESTART /RESTARTEXITCODE=3010"},
    };
    for (const auto& c : cases) {
        UnattendedScenario scenario;
        scenario.Start({c.presence, L"/dir=C:\\Oru"});
        EXPECT_TRUE(scenario.Logged(L"Running the installer: " + support::QuotedText(kInstaller + L" /dir=\"C:\\Oru\"" +
                                                                                     c.options + kInstallerLogSwitch)))
            << testing::PrintToString(c.presence);
    }
}

TEST_F(Unattended, ARestartTheInstallerAsksForIsASuccessPassedOn) {
    // Both restart codes count as success. The run returns the same code and still adds both
    // firewall entries, with the Admin one last in the world's record.
    for (const std::int32_t code : {support::exit_codes::kRestartRequired, support::exit_codes::kRestartInitiated}) {
        UnattendedScenario scenario;
        scenario.world.exitCode = code;
        scenario.Start({L"/verysilent", L"/dir=C:\\Oru", L"/mode=server"});
        EXPECT_EQ(scenario.run.ExitCode(), code);
        EXPECT_TRUE(scenario.Logged(L"The installer succeeded; Windows must restart to complete the installation"));
        EXPECT_TRUE(scenario.Logged(L"Outcome: installed; Windows must restart to complete the installation"));
        EXPECT_FALSE(scenario.Logged(L"No firewall entries: the product was not installed"));
        EXPECT_EQ(scenario.world.log.back(), L"firewall Oru Admin C:\\Oru\\OruAdmin.exe");
        EXPECT_NE(std::find(scenario.world.log.begin(), scenario.world.log.end(),
                            L"firewall Oru Servidor C:\\Oru\\OruServ.exe"),
                  scenario.world.log.end());
    }
}

TEST_F(Unattended, AFirewallEntryNotAddedFailsTheRunAfterTheInstall) {
    // failFirewall makes every entry fail. The run still tries the second entry after the first
    // fails, and returns kInstallFailure even though the product was installed.
    world.failFirewall = true;
    Start({L"/verysilent", L"/dir=C:\\Oru", L"/mode=server"});
    EXPECT_EQ(run.ExitCode(), support::exit_codes::kInstallFailure);
    EXPECT_TRUE(
        Logged(L"Firewall entry \"Oru Servidor\" for \"C:\\\\Oru\\\\OruServ.exe\": not added: the firewall "
               L"service is not running"));
    EXPECT_TRUE(
        Logged(L"Firewall entry \"Oru Admin\" for \"C:\\\\Oru\\\\OruAdmin.exe\": not added: the firewall "
               L"service is not running"))
        << "the other entry is still tried";
    EXPECT_TRUE(Logged(L"Outcome: installed, but a firewall entry was not added"));
}

TEST_F(Unattended, WhatStopsItBeforeInstallingEndsWithADocumentedCode) {
    // This folder is long enough to be refused as too long, whether it comes from /dir or from the
    // registry.
    const std::wstring tooLong = L"C:\\" + std::wstring(600, L'x');
    const struct {
        const char* name;
        std::vector<std::wstring> arguments;
        // arrange changes the world or registry before Start. touched and remembered record how
        // far the run got before it stopped.
        std::function<void(UnattendedScenario&)> arrange;
        int exitCode;
        std::wstring outcome;
        bool touched;     // stopped programs or wrote files before it stopped
        bool remembered;  // got under way, so the mode is remembered
    } cases[] = {
        {"a damaged carried installer",
         {},
         [](UnattendedScenario&) {},
         support::exit_codes::kDamagedProgram,
         L"Outcome: nothing installed: the carried installer is damaged",
         false,
         false},
        {"no usable temporary folder",
         {},
         [](UnattendedScenario& u) { u.world.parentFolder = std::nullopt; },
         support::exit_codes::kInstallFailure,
         L"Outcome: nothing installed: no usable temporary folder",
         false,
         false},
        {"a folder from /dir too long for the installer's command line",
         {L"/dir=" + tooLong},
         [](UnattendedScenario&) {},
         support::exit_codes::kBadArguments,
         L"Outcome: nothing installed: the folder is too long",
         false,
         false},
        {"the earlier installation's folder with the switches passed on too long: the switches' fault",
         {L"/GROUP=" + std::wstring(400, L'g')},
         [&](UnattendedScenario& u) {
             // A 60-character earlier folder fits on its own, but with a 400-character /GROUP
             // passed on, the command line is too long. Because the switches cause this, the code
             // is kBadArguments.
             u.registry.Put(kInstallerKey, L"InstallLocation",
                            MemoryRegistry::Text(L"C:\\" + std::wstring(60, L'x') + L"\\"));
         },
         support::exit_codes::kBadArguments,
         L"Outcome: nothing installed: the folder and the switches passed on are too long",
         false,
         false},
        {"the earlier installation's folder too long: no fault of the command line",
         {},
         [&](UnattendedScenario& u) {
             // Here the earlier folder alone is too long and nothing on the command line adds to
             // it, so the code is kInstallFailure rather than kBadArguments.
             u.registry.Put(kInstallerKey, L"InstallLocation", MemoryRegistry::Text(tooLong + L"\\"));
         },
         support::exit_codes::kInstallFailure,
         L"Outcome: nothing installed: the folder is too long",
         false,
         false},
        {"a folder from /dir on a drive this PC does not have",
         {L"/dir=Q:\\Oru"},
         [](UnattendedScenario&) {},
         support::exit_codes::kDriveNotFound,
         L"Outcome: nothing installed: the folder's drive or share is not there on this PC",
         false,
         false},
        {"a folder from /dir on a share that cannot be reached",
         {L"/dir=\\\\servidor\\lojas\\Oru"},
         [](UnattendedScenario&) {},
         support::exit_codes::kDriveNotFound,
         L"Outcome: nothing installed: the folder's drive or share is not there on this PC",
         false,
         false},
        {"the earlier installation's drive gone",
         {},
         [](UnattendedScenario& u) {
             // The remembered folder's drive is taken out of the world, so the folder's drive is
             // missing.
             u.registry.Put(kInstallerKey, L"InstallLocation", MemoryRegistry::Text(L"F:\\Oru\\"));
             u.world.drives.Remove(L"F:\\");
         },
         support::exit_codes::kDriveNotFound,
         L"Outcome: nothing installed: the folder's drive or share is not there on this PC",
         false,
         false},
        {"an installer an earlier run started still running",
         {},
         [](UnattendedScenario& u) {
             // An installer running from an earlier run's private folder refuses this run with
             // kAlreadyRunning.
             u.world.earlierRuns.runningInstaller = L"C:\\Temp\\oru-setup-00000000a11ce0ff\\setup_oru_.exe";
         },
         support::exit_codes::kAlreadyRunning,
         L"Outcome: nothing installed: an earlier run's installer is still running",
         false,
         false},
        {"the destination cannot be made",
         {},
         [](UnattendedScenario& u) { u.world.folderRefusal = "Acesso negado."; },
         support::exit_codes::kInstallFailure,
         L"Outcome: not installed: the installation could not go on",
         true,
         true},
        {"the installer cannot be written",
         {},
         [](UnattendedScenario& u) { u.world.failWrite = true; },
         support::exit_codes::kInstallFailure,
         L"Outcome: not installed: the installation could not go on",
         true,
         true},
        {"the programs cannot be stopped",
         {},
         [](UnattendedScenario& u) { u.world.failStop = true; },
         support::exit_codes::kInstallFailure,
         L"Outcome: not installed: the installation could not go on",
         false,
         true},
        {"the installer cannot be run",
         {},
         [](UnattendedScenario& u) { u.world.failRun = true; },
         support::exit_codes::kInstallFailure,
         L"Outcome: not installed: the installation could not go on",
         true,
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        UnattendedScenario scenario;
        scenario.world.processes.Start("OruAdmin.exe");
        c.arrange(scenario);
        // Only the damaged-installer case uses DamagedInstaller, and it is picked out of the table
        // by its exit code.
        const bool damaged = c.exitCode == support::exit_codes::kDamagedProgram;
        std::vector<std::wstring> arguments = {L"/verysilent", L"/mode=admin"};
        arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
        scenario.Start(arguments, damaged ? DamagedInstaller("checksum") : SoundInstaller());
        EXPECT_EQ(scenario.run.ExitCode(), c.exitCode);
        EXPECT_TRUE(scenario.window.Closed());
        EXPECT_TRUE(scenario.Logged(c.outcome));
        // touched and remembered differ only for the failed stop: the run got under way, yet the
        // world recorded no changing step.
        EXPECT_EQ(scenario.Touched(), c.touched);
        // No case reaches the installer. Even the case where running it fails records no "run "
        // line.
        EXPECT_TRUE(std::none_of(scenario.world.log.begin(), scenario.world.log.end(),
                                 [](const std::wstring& l) { return l.starts_with(L"run "); }));
        EXPECT_EQ(scenario.Remembered(L"rbRede").has_value(), c.remembered)
            << "a run refused before it began leaves the earlier mode";
    }
}

TEST_F(Unattended, TheLogSaysWhichFolderWasRefusedAndWhy) {
    // Q: is not one of the world's drives, so /dir names a folder on a missing drive.
    Start({L"/verysilent", L"/dir=Q:\\Oru"});
    EXPECT_TRUE(
        Logged(L"Refused: the folder \"Q:\\\\Oru\" is on the drive \"Q:\\\\\", which does not exist on this PC"));
    EXPECT_EQ(run.ExitCode(), 15) << "ERROR_INVALID_DRIVE, as /? documents it";
}

TEST_F(Unattended, WhatEarlierRunsLeftIsRemovedFirstAndTold) {
    const std::wstring killed = L"C:\\Temp\\oru-setup-00000000000000aa";
    const std::wstring foreign = L"C:\\Temp\\oru-setup-00000000000000bb";
    // removed lists earlier private folders the world reports as cleared, and left lists those it
    // keeps. The removal must be the first step in the world's record.
    world.earlierRuns.removed = {killed};
    world.earlierRuns.left = {foreign};
    Start({L"/verysilent", L"/dir=D:\\Oru Lojas"});
    EXPECT_EQ(run.ExitCode(), 0);
    ASSERT_GE(world.log.size(), 2u);
    EXPECT_EQ(world.log[0], L"remove " + killed) << "before anything is stopped or written";
    EXPECT_TRUE(
        Logged(L"Removed the private folder an earlier run left: \"C:\\\\Temp\\\\oru-setup-00000000000000aa\""));
    EXPECT_TRUE(
        Logged(L"Left the folder \"C:\\\\Temp\\\\oru-setup-00000000000000bb\" an earlier run may have left: it is "
               L"not provably this program's (owned by the administrators), or could not be removed"));
}

TEST_F(Unattended, AnEarlierRunsInstallerStillRunningIsNamedInTheLog) {
    // runningProcessId is the process number the log prints beside the installer's path.
    world.earlierRuns.runningInstaller = L"C:\\Temp\\oru-setup-00000000a11ce0ff\\setup_oru_.exe";
    world.earlierRuns.runningProcessId = 4242;
    Start({L"/verysilent", L"/dir=D:\\Oru Lojas"});
    EXPECT_EQ(run.ExitCode(), 1618) << "ERROR_INSTALL_ALREADY_RUNNING, as for a second copy of the setup";
    EXPECT_TRUE(
        Logged(L"Refused: the installer an earlier run started is still running: "
               L"\"C:\\\\Temp\\\\oru-setup-00000000a11ce0ff\\\\setup_oru_.exe\" (process 4242); a second would "
               L"install into the same folder at once"));
}

TEST_F(Unattended, TheWindowShowsEachPhaseAndCannotBeClosedMeanwhile) {
    // With the runner held, Start returns while the run waits at the checking phase. Each Next
    // moves it one phase on, and the Next taken at the installing phase lets it finish and close
    // the window.
    background.held = true;
    Start({L"/silent"});
    const wchar_t* phases[] = {wizard::kCheckingPhase, wizard::kClosingPhase, wizard::kPreparingPhase,
                               wizard::kInstallingPhase};
    EXPECT_EQ(window.TabStops(), std::vector<ui::Control*>{&window.pbInstalar})
        << "the bar is where the window's focus goes";
    for (const wchar_t* phase : phases) {
        EXPECT_EQ(window.lbFase.Caption(), phase);
        // The mode is written once the checking phase is over, so it is missing only while that
        // first phase shows.
        EXPECT_EQ(Remembered(L"rbRede").has_value(), phase != wizard::kCheckingPhase)
            << "remembered as the run gets under way, as on the wizard";
        EXPECT_FALSE(window.Close()) << "the user cannot end it half-way";
        EXPECT_FALSE(window.BusyReason().empty()) << "logging off waits";
        ASSERT_TRUE(background.Next());
    }
    EXPECT_TRUE(window.Closed());
    EXPECT_EQ(run.ExitCode(), 0);
}

TEST_F(Unattended, AModeThatCannotBeRememberedDoesNotStopTheInstallation) {
    // A second UnattendedRun over a registry that refuses the HKLM write shares the fixture's
    // services and window, so the fixture's log records the failed attempt.
    MemoryRegistry unelevated(false);
    UnattendedRun limited{unelevated, services.install, window};
    const ParsedCommandLine parsed = ParseCommandLine(std::vector<std::wstring>{L"/verysilent", L"/mode=server"});
    limited.Start(parsed.options, SoundInstaller());
    EXPECT_TRUE(std::any_of(log.lines.begin(), log.lines.end(), [](const std::wstring& l) {
        return l.starts_with(L"Could not remember the mode in HKLM");
    }));
    EXPECT_TRUE(Logged(L"Outcome: installed"));
    EXPECT_EQ(limited.ExitCode(), 0);
}

TEST_F(Unattended, TheLogTellsTheInstalledVersionBeforeTheInstallerRunsAndAfterItEnds) {
    // Each case seeds DisplayVersion and steps the held runner until the before line is logged. It
    // then writes the version found afterwards and lets the run finish. A failed installer leaves
    // 4.0.1 in place, and one that never starts leaves none.
    const struct {
        const char* name;
        std::optional<std::wstring> before;
        std::optional<std::wstring> after;  // what the installer leaves
        std::optional<std::int32_t> exitCode;
        std::wstring beforeLine;
        std::wstring afterLine;
    } cases[] = {
        {"an upgrade", L"4.0.1", L"4.1.0", 0, L"Installed version before: \"4.0.1\"",
         L"Installed version after: \"4.1.0\""},
        {"a first installation",
         {},
         L"4.1.0",
         0,
         L"Installed version before: none",
         L"Installed version after: \"4.1.0\""},
        {"a failed installer",
         L"4.0.1",
         {},
         5,
         L"Installed version before: \"4.0.1\"",
         L"Installed version after: \"4.0.1\""},
        {"an installer not started",
         {},
         {},
         std::nullopt,
         L"Installed version before: none",
         L"Installed version after: none"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        UnattendedScenario u;
        // entry also writes InstallLocation, so the version belongs to an installation at C:\Oru.
        const auto entry = [&](const std::wstring& version) {
            u.registry.Put(kInstallerKey, L"InstallLocation", MemoryRegistry::Text(L"C:\\Oru\\"));
            u.registry.Put(kInstallerKey, L"DisplayVersion", MemoryRegistry::Text(version));
        };
        if (c.before) entry(*c.before);
        u.world.exitCode = c.exitCode;
        u.background.held = true;
        u.Start({L"/verysilent"});
        // The loop stops as soon as the before line is logged, so the registry change lands
        // between the two logged versions.
        while (!u.Logged(c.beforeLine) && u.background.Next()) {
        }
        if (c.after) entry(*c.after);
        while (u.background.Next()) {
        }
        // at gives a line's index, or the line count if the line is absent. The first EXPECT_LT
        // therefore fails on a missing before line, and the last one checks that the after line
        // exists.
        const auto at = [&](const std::wstring& line) {
            return std::find(u.log.lines.begin(), u.log.lines.end(), line) - u.log.lines.begin();
        };
        const auto ran = std::find_if(u.log.lines.begin(), u.log.lines.end(),
                                      [](const std::wstring& l) { return l.starts_with(L"Running the installer: "); }) -
                         u.log.lines.begin();
        EXPECT_LT(at(c.beforeLine), ran);
        EXPECT_GT(at(c.afterLine), ran);
        EXPECT_LT(at(c.afterLine), static_cast<std::ptrdiff_t>(u.log.lines.size()));
    }
}

// A newer product is replaced by the older carried one only when asked;
// refused, nothing is stopped, written or remembered. The log tells both
// versions in every run.
TEST_F(Unattended, ANewerInstalledVersionIsReplacedOnlyWithAllowDowngrade) {
    const struct {
        const char* name;
        std::optional<std::wstring> installed;
        std::vector<std::wstring> arguments;
        int exitCode;
        std::wstring logged;
    } cases[] = {
        {"a newer version",
         L"4.1.0",
         {},
         support::exit_codes::kAnotherVersionInstalled,
         L"Refused: the installed version \"4.1.0\" is newer than the carried \"4.0.1\"; /allowdowngrade installs "
         L"the older one anyway"},
        {"a newer version, /allowdowngrade given",
         L"4.1.0",
         {L"/AllowDowngrade"},
         0,
         L"The installed version \"4.1.0\" is newer than the carried \"4.0.1\"; installing the older one, as "
         L"/allowdowngrade asks"},
        {"the same version",
         L"4.0.1.0",
         {},
         0,
         L"Installed version: \"4.0.1.0\"; carried installer's version: \"4.0.1\""},
        {"an older version",
         L"3.9.12",
         {},
         0,
         L"Installed version: \"3.9.12\"; carried installer's version: \"4.0.1\""},
        {"a version that is not dotted numbers",
         L"5.0-beta",
         {},
         0,
         L"The versions \"5.0-beta\" and \"4.0.1\" are not both dotted numbers; installing without comparing them"},
        {"none installed", std::nullopt, {}, 0, L"Installed version: none; carried installer's version: \"4.0.1\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        UnattendedScenario u;
        u.world.processes.Start("OruAdmin.exe");
        if (c.installed) {
            u.registry.Put(kInstallerKey, L"InstallLocation", MemoryRegistry::Text(L"C:\\Oru\\"));
            u.registry.Put(kInstallerKey, L"DisplayVersion", MemoryRegistry::Text(*c.installed));
        }
        std::vector<std::wstring> arguments = {L"/verysilent"};
        arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
        u.Start(arguments);
        // A refusal stops before any change: nothing touched, no mode remembered and no installed
        // outcome.
        const bool refused = c.exitCode == support::exit_codes::kAnotherVersionInstalled;
        EXPECT_EQ(u.run.ExitCode(), c.exitCode);
        EXPECT_TRUE(u.window.Closed());
        EXPECT_TRUE(u.Logged(c.logged)) << testing::PrintToString(c.logged);
        EXPECT_EQ(u.Touched(), !refused) << "nothing stopped or written when refused";
        EXPECT_EQ(u.Remembered(L"rbRede").has_value(), !refused);
        EXPECT_EQ(u.Logged(L"Outcome: nothing installed: a newer version is installed"), refused);
        EXPECT_EQ(u.Logged(L"Outcome: installed"), !refused);
    }
}

// The marker a detection rule reads says the whole setup succeeded: written
// after the installer and both firewall entries, with the carried
// installer's version; a run failing from the installer on leaves none,
// even where an earlier run left one.
TEST_F(Unattended, TheSetupCompletedMarkerTellsHowTheRunEnded) {
    // Every case starts from an earlier marker of 4.0.0. Success, including a restart request,
    // replaces it with 4.0.1, and any failure from the installer on leaves no marker. The refusal
    // keeps 4.0.0 because it happens before the earlier marker is removed.
    const struct {
        const char* name;
        std::function<void(UnattendedScenario&)> arrange;
        int exitCode;
        std::optional<std::wstring> marker;
    } cases[] = {
        {"installed", [](UnattendedScenario&) {}, 0, L"4.0.1"},
        {"installed, Windows must restart",
         [](UnattendedScenario& u) { u.world.exitCode = support::exit_codes::kRestartRequired; },
         support::exit_codes::kRestartRequired, L"4.0.1"},
        {"the installer failed", [](UnattendedScenario& u) { u.world.exitCode = 5; }, 5, std::nullopt},
        {"the installer not started", [](UnattendedScenario& u) { u.world.exitCode = std::nullopt; },
         support::exit_codes::kInstallerNotStarted, std::nullopt},
        {"a firewall entry not added", [](UnattendedScenario& u) { u.world.failFirewall = true; },
         support::exit_codes::kInstallFailure, std::nullopt},
        {"refused over a newer version: the earlier run's marker stays",
         [](UnattendedScenario& u) {
             // Only DisplayVersion is put. 4.1.0 is newer than the carried 4.0.1, so the run is
             // refused.
             u.registry.Put(kInstallerKey, L"DisplayVersion", MemoryRegistry::Text(L"4.1.0"));
         },
         support::exit_codes::kAnotherVersionInstalled, L"4.0.0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        UnattendedScenario u;
        test::PutSetupCompleted(u.registry, L"4.0.0");
        c.arrange(u);
        u.Start({L"/verysilent", L"/dir=C:\\Oru", L"/mode=server"});
        EXPECT_EQ(u.run.ExitCode(), c.exitCode);
        EXPECT_EQ(test::SetupCompletedIn(u.registry), c.marker);
        const std::wstring marked =
            L"Marked the setup completed in HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Oru "
            L"(32-bit view): SetupCompleted=\"4.0.1\"";
        EXPECT_EQ(u.Logged(marked), c.marker == L"4.0.1");
    }
}

TEST_F(Unattended, TheEarlierMarkerIsRemovedBeforeTheInstallerRuns) {
    test::PutSetupCompleted(registry, L"4.0.0");
    Start({L"/verysilent"});
    // at gives the index of the first line with the given start, or the line count if there is
    // none.
    const auto at = [&](const std::wstring& start) {
        return std::find_if(log.lines.begin(), log.lines.end(),
                            [&](const std::wstring& l) { return l.starts_with(start); }) -
               log.lines.begin();
    };
    // The old marker goes before the installer runs, so any failure from that point on leaves no
    // marker at all.
    EXPECT_LT(at(L"Removed any earlier SetupCompleted from HKLM"), at(L"Running the installer: "));
    EXPECT_LT(at(L"Outcome: installed"), static_cast<std::ptrdiff_t>(log.lines.size()));
    // The marker is written after the Admin firewall entry, the last of the run's firewall steps.
    EXPECT_GT(at(L"Marked the setup completed in HKLM"), at(L"Firewall entry \"Oru Admin\""));
}

}  // namespace
}  // namespace oru::app
