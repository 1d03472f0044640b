/*
 * Exercises the wizard's install step, and the InstallRun behind it, against a recorded World.
 * Scenario wires the world, a background runner that can be held, a memory registry and headless
 * dialogs into an InstallStepPresenter and the main form, and checks the carried installer on
 * construction. Install clicks through to Instalar! and calls step.Run. Tests compare world.log,
 * the ordered record of what the fake system did, and the recording log's lines with expected
 * sequences. Together they cover the three modes, command-line building and its limit, refusals
 * before any change, installer exit codes, firewall outcomes, held phases, close attempts,
 * downgrades and the setup-completed marker.
 */
#include "wizard/install_step.h"

#include <functional>
#include <stdexcept>

#include "install/fake/test_runner.h"
#include "install/install_command.h"
#include "install_world.h"
#include "platform/fake/recording_log.h"
#include "setup_completed_marker.h"
#include "support/exit_codes.h"
#include "wizard/frm_pri.h"
#include "wizard_fixture.h"
#include <gtest/gtest.h>

namespace oru::install {
namespace {

using wizard::kFolderTooLongMessage;
using wizard::kInstallerNotStartedMessage;
using wizard::kNoTemporaryFolderMessage;

// A wizard with its own recorded world, carrying an empty installer.
struct Scenario {
    // Members are built in declaration order, so services exists before step is initialised from
    // it and before form receives step. The installer is checked once here, so every test starts
    // with a checked installer.
    explicit Scenario(std::shared_ptr<const CarriedInstaller> installer = SoundInstaller(), bool allowDowngrade = false)
        : step(services.install, allowDowngrade) {
        form.FormCreate();
        step.CheckInstaller(form, std::move(installer));
    }
    // Walks to "Instalar!" in a mode and folder, and lets Timer2 tick.
    void Install(bool network, bool server, const std::wstring& folder) {
        // The first Avançar leaves the welcome page for the folder page. rbRede picks network
        // mode, and unticking cbServ turns the server type into Admin. The two presses after that
        // reach and press Instalar!, which must arm Timer2, and step.Run is then called directly.
        form.btnAvancar.Click();
        form.edPasta.SetText(folder);
        if (network) form.rbRede.Click();
        if (!server) form.cbServ.Click();
        form.btnAvancar.Click();
        form.btnAvancar.Click();
        ASSERT_TRUE(form.Timer2.Enabled());
        step.Run(form);
    }
    // The exit code held by the run that step.Install() returns, as distinct from WizardExitCode.
    int ExitCode() const { return step.Install().ExitCode(); }

    World world;
    platform::fake::RecordingLog log;
    install::fake::TestRunner background;
    WorldServices services{world, background, log};
    ui::Screen screen;
    platform::fake::MemoryRegistry registry;
    ui::fake::HeadlessDialogs dialogs;
    wizard::InstallStepPresenter step;
    wizard::TFrmPri form{{screen, world, world.sound, world, registry, world.drives, dialogs, step, log}};
};

class InstallStep : public ::testing::Test, protected Scenario {};

// The tests check this key to see whether the chosen mode was remembered. Every refusal must leave
// it absent.
const std::wstring kOruKey = L"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Oru";
// PrivateFolderPath's form: the parent, "oru-setup-" and the number as 16 lowercase hex digits, so
// 0xABCDEF gives 0000000000abcdef.
const std::wstring kFolder = L"C:\\Temp\\oru-setup-0000000000abcdef";
const std::wstring kInstaller = kFolder + L"\\setup_oru_.exe";
// Where the fake system makes the installer's log when the setup's own has no file.
const std::wstring kInstallerLogSwitch =
    L" /LOG=\"C:\\Windows\\Temp\\Oru-Setup-20261214-101500-0000abcd-installer.log\"";

// What a successful run into D:\Oru Lojas does, with nothing running.
std::vector<std::wstring> SuccessfulRun(const std::wstring& typeOption, bool serverEntry) {
    // In order: a pause, the destination folder made, the installer written (empty here, hence 0
    // bytes), run with its switches, then removed. Firewall entries come only after removal.
    std::vector<std::wstring> log = {L"sleep 500", L"make folder D:\\Oru Lojas", L"write " + kInstaller + L" 0 bytes",
                                     L"run " + kInstaller + L" /dir=\"D:\\Oru Lojas\" /silent " + typeOption +
                                         L" /RESTARTEXITCODE=3010" + kInstallerLogSwitch + L" (program " + kInstaller +
                                         L")",
                                     L"remove " + kInstaller};
    // Only the server type installs the server program, so only it gets the server's firewall
    // entry.
    if (serverEntry) log.push_back(L"firewall Oru Servidor D:\\Oru Lojas\\OruServ.exe");
    log.push_back(L"firewall Oru Admin D:\\Oru Lojas\\OruAdmin.exe");
    return log;
}

TEST_F(InstallStep, TheThreeModesInOrder) {
    const struct {
        const char* name;
        bool network;
        bool server;
        std::vector<std::wstring> log;
    } modes[] = {
        {"local", false, true, SuccessfulRun(L"/type=Servidor", true)},
        {"network server", true, true, SuccessfulRun(L"/type=Servidor", true)},
        {"network admin", true, false, SuccessfulRun(L"/type=Admin", false)},
    };
    // A fresh Scenario per mode, since each Install leaves the form on the finished page and the
    // world's log filled.
    for (const auto& m : modes) {
        SCOPED_TRACE(m.name);
        Scenario scenario;
        scenario.Install(m.network, m.server, L"D:\\Oru Lojas");
        EXPECT_EQ(scenario.world.log, m.log);
        EXPECT_EQ(scenario.form.Paginas.ActivePageIndex(), 3);
        EXPECT_FALSE(scenario.form.Timer2.Enabled());
        EXPECT_FALSE(scenario.form.btnCancelar.Enabled());
        EXPECT_TRUE(scenario.form.cbExec1.Visible());
        EXPECT_EQ(scenario.screen.ScreenCursor(), ui::Cursor::Default);
        EXPECT_FALSE(scenario.form.Closed());
        EXPECT_EQ(scenario.ExitCode(), 0);
    }
}

TEST_F(InstallStep, StoppedProgramsHideTheOpenBox) {
    world.processes.Start("OruServ.exe");
    world.processes.Start("OruAdmin.exe");
    Install(false, true, L"C:\\Oru");
    // OruAdmin is closed first and OruServ later, with one recorded step between them.
    EXPECT_EQ(world.log.at(0), L"close OruAdmin.exe");
    EXPECT_EQ(world.log.at(2), L"close OruServ.exe");
    // A program that had to be stopped hides the box, but the box stays ticked.
    EXPECT_FALSE(form.cbExec1.Visible());
    EXPECT_TRUE(form.cbExec1.Checked());
}

// Every audience's installer is asked to end with 3010 when Windows must
// restart: Inno Setup ends with 0 then unless told otherwise.
TEST_F(InstallStep, CommandLines) {
    const struct {
        std::wstring folder;
        InstallerAudience audience;
        std::wstring expected;
    } cases[] = {
        {L"C:\\Oru\\", InstallerAudience::Wizard,
         kInstaller + L" /dir=\"C:\\Oru\\\" /silent /type=Servidor /RESTARTEXITCODE=3010"},
        {L"", InstallerAudience::Wizard, kInstaller + L" /dir=\"\" /silent /type=Servidor /RESTARTEXITCODE=3010"},
        {L"  E:\\com espaços  ", InstallerAudience::Wizard,
         kInstaller + L" /dir=\"  E:\\com espaços  \" /silent /type=Servidor /RESTARTEXITCODE=3010"},
        {L"C:\\Oru", InstallerAudience::Silent,
         kInstaller + L" /dir=\"C:\\Oru\" /silent /type=Servidor /SUPPRESSMSGBOXES /NORESTART /RESTARTEXITCODE=3010"},
        {L"C:\\Oru", InstallerAudience::VerySilent,
         kInstaller + L" /dir=\"C:\\Oru\" /silent /type=Servidor /VERYSILENT /SUPPRESSMSGBOXES /NORESTART "
                      L"/RESTARTEXITCODE=3010"},
    };
    for (const auto& c : cases) {
        // The folder is quoted exactly as typed, including a trailing backslash, emptiness or
        // spaces. Silent adds /SUPPRESSMSGBOXES /NORESTART, VerySilent adds /VERYSILENT before
        // those, and /RESTARTEXITCODE=3010 always comes last.
        EXPECT_EQ(InstallCommandLine(kInstaller, c.folder, SetupTypeOption(InstallMode::Local), c.audience),
                  c.expected);
    }
    const std::vector<std::wstring> passedOn = {L"/NOICONS", L"/TASKS=\"a b\""};
    EXPECT_EQ(InstallCommandLine(kInstaller, L"C:\\Oru", SetupTypeOption(InstallMode::Admin),
                                 install::InstallerAudience::VerySilent, passedOn),
              kInstaller +
                  L" /dir=\"C:\\Oru\" /silent /type=Admin /NOICONS /TASKS=\"a b\" /VERYSILENT /SUPPRESSMSGBOXES "
                  L"/NORESTART /RESTARTEXITCODE=3010")
        << "the switches passed on before those that keep the installer's boxes shut";
    // A switch with no value is written bare, and an empty value is still written as quotes.
    EXPECT_EQ(InstallerSwitchText(L"/NOGROUP", std::nullopt), L"/NOGROUP");
    EXPECT_EQ(InstallerSwitchText(L"/LANG", L""), L"/LANG=\"\"");
    // A quote or a carriage return could end or split the quoted value. Spaces and slashes cannot,
    // so the third value is quotable even though it looks like a switch.
    EXPECT_FALSE(IsQuotableValue(L"a\"b"));
    EXPECT_FALSE(IsQuotableValue(L"a\rb"));
    EXPECT_TRUE(IsQuotableValue(L"a b /DIR=x"));
    EXPECT_EQ(PrivateFolderPath(L"C:\\Temp", 0xABCDEF), kFolder) << "a backslash added only when missing";
}

// Earlier runs' folders are removed by name first: nothing else may match.
TEST_F(InstallStep, OnlyThePrivateFolderNamingIsRecognised) {
    const struct {
        std::wstring name;
        bool ours;
    } names[] = {
        {L"oru-setup-0000000000abcdef", true},
        {L"oru-setup-ffffffffffffffff", true},
        {L"oru-setup-0000000000ABCDEF", false},
        {L"oru-setup-0000000000abcde", false},
        {L"oru-setup-0000000000abcdef0", false},
        {L"oru-setup-0000000000abcdeg", false},
        {L"oru-setup-", false},
        {L"xoru-setup-0000000000abcdef", false},
    };
    for (const auto& n : names)
        EXPECT_EQ(IsPrivateFolderName(n.name), n.ours) << std::string(n.name.begin(), n.name.end());
    // With an empty parent the path is a backslash plus the name, so substr(1) drops that
    // backslash and leaves the bare name.
    EXPECT_TRUE(IsPrivateFolderName(PrivateFolderPath(L"", 0).substr(1)));
}

// Refused with message before anything was stopped or written, and the
// wizard back in the user's hands.
void ExpectRefusedBeforeAnythingHappens(const Scenario& scenario, const std::wstring& message) {
    // The message must be the only recorded action. The wizard stays on the Instalar! page with
    // its buttons and pages usable and the timer stopped.
    EXPECT_EQ(scenario.world.log, (std::vector<std::wstring>{L"message " + message}));
    const auto& form = scenario.form;
    EXPECT_EQ(form.Paginas.ActivePageIndex(), 2);
    EXPECT_FALSE(form.Timer2.Enabled());
    EXPECT_TRUE(form.btnAvancar.Enabled() && form.btnVoltar.Enabled() && form.Paginas.Enabled());
    EXPECT_TRUE(form.btnAvancar.Focused()) << "on Instalar!, not on the hidden bar";
    EXPECT_EQ(scenario.screen.ScreenCursor(), ui::Cursor::Default);
    EXPECT_FALSE(scenario.registry.HasKey(kOruKey)) << "a refused run leaves the earlier mode";
}

TEST_F(InstallStep, ACommandLineOf512FitsAnd513IsRefusedBeforeAnythingHappens) {
    // fixed is the line's length with an empty folder. A folder of "C:\" plus n x's adds n + 3
    // characters, so n = kMaxCommandLine - fixed - 2 gives one over the limit (513) and the next
    // try, with one x fewer, exactly 512.
    const std::size_t fixed = InstallCommandLine(kInstaller, L"", SetupTypeOption(InstallMode::Local)).size();
    // A running program would leave a close step in world.log if stopping came before the length
    // check.
    world.processes.Start("OruAdmin.exe");
    Install(false, true, L"C:\\" + std::wstring(kMaxCommandLine - fixed - 2, L'x'));
    ExpectRefusedBeforeAnythingHappens(*this, kFolderTooLongMessage);

    world.log.clear();
    form.edPasta.SetText(L"C:\\" + std::wstring(kMaxCommandLine - fixed - 3, L'x'));
    form.btnAvancar.Click();
    step.Run(form);
    ASSERT_GE(world.log.size(), 5u);
    // Four steps come before run: closing OruAdmin, the pause, making the folder and writing the
    // installer.
    EXPECT_EQ(world.log.at(4).find(L"run "), 0u) << "after stopping, waiting, making the folder and writing";
    EXPECT_EQ(form.Paginas.ActivePageIndex(), 3);
    EXPECT_TRUE(registry.HasKey(kOruKey)) << "remembered by the run that got under way";
}

TEST_F(InstallStep, NoUsableTemporaryFolderIsRefusedBeforeAnythingHappens) {
    // No parent folder for the private temporary folder.
    world.parentFolder = std::nullopt;
    world.processes.Start("OruAdmin.exe");
    Install(false, true, L"C:\\Oru");
    ExpectRefusedBeforeAnythingHappens(*this, kNoTemporaryFolderMessage);
}

TEST_F(InstallStep, ADriveOrShareGoneSincePage1IsRefusedBeforeAnythingHappens) {
    const struct {
        const wchar_t* root;
        const wchar_t* folder;
        const wchar_t* logged;
    } cases[] = {
        {L"Q:\\", L"q:\\Oru",
         L"Refused: the folder \"q:\\\\Oru\" is on the drive \"Q:\\\\\", which does not exist on this PC"},
        {L"\\\\servidor\\lojas\\", L"\\\\servidor\\lojas\\Oru",
         L"Refused: the folder \"\\\\\\\\servidor\\\\lojas\\\\Oru\" is on the share "
         L"\"\\\\\\\\servidor\\\\lojas\\\\\", which cannot be reached from this PC"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.folder)));
        Scenario scenario;
        if (std::wstring(c.root).starts_with(L"\\\\")) {
            scenario.world.drives.AddShare(c.root);
        } else {
            scenario.world.drives.Add(c.root);
        }
        scenario.world.processes.Start("OruAdmin.exe");
        wizard::TFrmPri& wizardForm = scenario.form;
        wizardForm.btnAvancar.Click();
        wizardForm.edPasta.SetText(c.folder);
        wizardForm.btnAvancar.Click();
        ASSERT_EQ(wizardForm.Paginas.ActivePageIndex(), 2) << "there on page 1";
        // Removed after page 1 accepted the folder, so only the check made when Instalar! is
        // pressed can catch it.
        scenario.world.drives.Remove(c.root);
        wizardForm.btnAvancar.Click();
        scenario.step.Run(wizardForm);
        ExpectRefusedBeforeAnythingHappens(scenario, wizard::RootNotFoundMessage(c.root));
        EXPECT_TRUE(scenario.log.Has(c.logged));
        // A refusal keeps the wizard open, so the run's exit code stays the wizard's own 0.
        EXPECT_EQ(scenario.ExitCode(), 0) << "the wizard's own code, once it is left";
    }
}

TEST_F(InstallStep, AFailedInstallerEndsTheProgramWithItsExitCode) {
    const struct {
        std::optional<std::int32_t> result;
        int exitCode;
        std::wstring message;
    } cases[] = {{3, 3, wizard::InstallerFailedMessage(3)},
                 {-1, -1, wizard::InstallerFailedMessage(-1)},
                 {std::nullopt, support::exit_codes::kInstallerNotStarted, kInstallerNotStartedMessage}};
    for (const auto& c : cases) {
        Scenario scenario;
        scenario.world.exitCode = c.result;
        scenario.Install(false, true, L"C:\\Oru");
        EXPECT_TRUE(scenario.form.Closed());
        EXPECT_EQ(scenario.ExitCode(), c.exitCode);
        const auto& steps = scenario.world.log;
        EXPECT_EQ(std::count(steps.begin(), steps.end(), L"message " + c.message), 1);
        EXPECT_EQ(std::count_if(steps.begin(), steps.end(),
                                [](const std::wstring& l) { return l.starts_with(L"firewall "); }),
                  0)
            << "no entries for programs that were not installed";
        EXPECT_TRUE(scenario.log.Has(L"No firewall entries: the product was not installed"));
    }
}

TEST_F(InstallStep, ARestartTheInstallerAsksForIsASuccessShownOnTheFinishedPage) {
    // Both restart codes count as success: the firewall entries are still added. The finished page
    // tells the user, and the wizard ends with that same code once closed.
    for (const std::int32_t code : {support::exit_codes::kRestartRequired, support::exit_codes::kRestartInitiated}) {
        Scenario scenario;
        scenario.world.exitCode = code;
        scenario.Install(true, false, L"D:\\Oru Lojas");
        EXPECT_EQ(scenario.world.log, SuccessfulRun(L"/type=Admin", false)) << "the firewall entries too";
        EXPECT_EQ(scenario.form.Paginas.ActivePageIndex(), 3);
        EXPECT_FALSE(scenario.form.Closed());
        EXPECT_NE(scenario.form.Label15.Caption().find(wizard::kRestartSentence), std::wstring::npos);
        EXPECT_TRUE(scenario.log.Has(L"Outcome: installed; Windows must restart to complete the installation"));
        EXPECT_TRUE(scenario.form.Close());
        EXPECT_EQ(scenario.step.WizardExitCode(), code);
    }
    // Run in the fixture's own scenario with the default exit code, where the restart sentence
    // must not appear.
    Install(true, false, L"D:\\Oru Lojas");
    EXPECT_EQ(form.Label15.Caption().find(wizard::kRestartSentence), std::wstring::npos) << "only when asked for";
}

TEST_F(InstallStep, LeftBeforeInstallingEndsWithTheCancelCode) {
    form.btnCancelar.Click();
    EXPECT_TRUE(form.Closed());
    EXPECT_EQ(step.WizardExitCode(), support::exit_codes::kUserExit);
    EXPECT_TRUE(log.Has(L"Outcome: nothing installed: the wizard was left before installing"));

    Scenario refused;
    refused.world.parentFolder = std::nullopt;
    refused.Install(false, true, L"C:\\Oru");
    // A refusal does not count as an attempt to install, so cancelling afterwards still gives
    // kUserExit.
    refused.form.btnCancelar.Click();
    EXPECT_EQ(refused.step.WizardExitCode(), support::exit_codes::kUserExit) << "after a refusal too";

    Scenario installed;
    installed.Install(false, true, L"C:\\Oru");
    // Pressing Avançar on the finished page closes the wizard with 0.
    installed.form.btnAvancar.Click();
    EXPECT_EQ(installed.step.WizardExitCode(), 0);
    EXPECT_FALSE(installed.log.Has(L"Outcome: nothing installed: the wizard was left before installing"));
}

TEST_F(InstallStep, TheLogTellsTheFolderTheModeAndTheOutcome) {
    Install(true, false, L"D:\\Oru Lojas");
    EXPECT_TRUE(log.Has(L"Folder: \"D:\\\\Oru Lojas\" (chosen on the wizard)"));
    EXPECT_TRUE(log.Has(L"Mode: admin (chosen on the wizard)"));
    EXPECT_TRUE(log.Has(L"Outcome: installed"));

    Scenario failed;
    failed.world.exitCode = 3;
    failed.Install(false, true, L"C:\\Oru");
    EXPECT_TRUE(failed.log.Has(L"Mode: local (chosen on the wizard)"));
    EXPECT_TRUE(failed.log.Has(L"Outcome: not installed: the installer failed"));
    EXPECT_EQ(failed.step.WizardExitCode(), 3);
}

TEST_F(InstallStep, AFirewallEntryNotAddedIsLoggedAndTheInstallationStands) {
    // The fake refuses the firewall entries. The install still reaches the finished page with exit
    // code 0, and only the log's outcome line notes the missing entry.
    world.failFirewall = true;
    Install(false, true, L"C:\\Oru");
    EXPECT_EQ(form.Paginas.ActivePageIndex(), 3);
    EXPECT_TRUE(log.Has(L"Outcome: installed, but a firewall entry was not added"));
    EXPECT_EQ(step.WizardExitCode(), 0);
}

// Every failure the wizard can show is an error's message, in Portuguese,
// and says where the log is; the user has nothing else to give support.
TEST(InstallStepFailures, EachIsAnErrorInTheUsersWordsThatNamesTheLog) {
    const struct {
        const char* name;
        std::function<void(World&)> fault;
        std::wstring message;
    } cases[] = {
        {"no temporary folder", [](World& w) { w.parentFolder = std::nullopt; }, kNoTemporaryFolderMessage},
        {"an earlier run's installer still running",
         [](World& w) { w.earlierRuns.runningInstaller = L"C:\\Temp\\oru-setup-00000000a11ce0ff\\setup_oru_.exe"; },
         wizard::kEarlierInstallerRunningMessage},
        {"a destination not made", [](World& w) { w.folderRefusal = "Acesso negado."; },
         wizard::DestinationNotMadeMessage(L"C:\\Oru", L"Acesso negado.")},
        {"the programs not stopped", [](World& w) { w.failStop = true; },
         wizard::StepFailedMessage(L"the running programs could not be listed")},
        {"the installer's file not created", [](World& w) { w.failWrite = true; },
         L"Não foi possível criar o arquivo \"C:\\Temp\\x\\setup_oru_.exe\":\nDisk full.\n\nTente de novo."},
        {"the installer's file changed", [](World& w) { w.failRun = true; },
         wizard::InstallerFileMessage(kInstaller, InstallerFileFault::ChangedAfterWriting)},
        {"the installer not started", [](World& w) { w.exitCode = std::nullopt; }, kInstallerNotStartedMessage},
        {"the installer refused by Windows",
         [](World& w) {
             w.exitCode = std::nullopt;
             w.launchError = 1260;
         },
         std::wstring(kInstallerNotStartedMessage) +
             L"\n\nO Windows recusou-se a iniciá-lo (erro 1260): uma política do Windows bloqueou o programa."},
        {"the installer cancelled", [](World& w) { w.exitCode = 5; },
         L"O Oru não foi instalado.\n\nO programa de instalação terminou com o código 5: a instalação foi cancelada ou "
         L"interrompida durante a cópia dos arquivos (por exemplo, com \"Anular\" numa mensagem de erro, quando um "
         L"arquivo não pôde ser gravado)."},
        {"the installer failed otherwise", [](World& w) { w.exitCode = 1603; }, wizard::InstallerFailedMessage(1603)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Scenario scenario;
        // Set so that every message must end by naming this log file.
        scenario.log.path = L"C:\\Temp\\Oru-Setup-20261213-101500.log";
        c.fault(scenario.world);
        scenario.Install(false, true, L"C:\\Oru");
        // Exactly one message per fault, of error kind: the fault's text, a blank line, then the
        // log pointer and its path.
        EXPECT_EQ(scenario.world.shown,
                  (std::vector<std::wstring>{c.message + L"\n\n" + L"Detalhes no arquivo de log da instalação: " +
                                             L"C:\\Temp\\Oru-Setup-20261213-101500.log"}));
        EXPECT_EQ(scenario.world.kinds, std::vector<ui::MessageKind>{ui::MessageKind::Error});
    }
}

// The failed installer's message comes while the wizard still shows, and the
// program still ends with the installer's code.
TEST_F(InstallStep, AFailedInstallerIsToldBeforeTheWizardCloses) {
    world.exitCode = 5;
    // whileMessageShown runs while the message is on screen and records whether the form had
    // already closed at that moment.
    world.whileMessageShown = [this] { world.log.push_back(form.Closed() ? L"closed" : L"still open"); };
    Install(false, true, L"C:\\Oru");
    EXPECT_EQ(world.log.back(), L"still open");
    EXPECT_TRUE(form.Closed());
    EXPECT_EQ(step.WizardExitCode(), 5);
}

TEST_F(InstallStep, AFailedWriteLeavesAUsableWizard) {
    world.failWrite = true;
    Install(false, true, L"C:\\Oru");
    EXPECT_EQ(world.log.back(),
              L"message " + wizard::FileNotCreatedMessage(L"C:\\Temp\\x\\setup_oru_.exe", L"Disk full."))
        << "the file and the system's reason, told over the wizard";
    EXPECT_EQ(form.Paginas.ActivePageIndex(), 2);
    // Timer2 off, so no later tick repeats the failed step. The user must press Instalar! again.
    EXPECT_FALSE(form.Timer2.Enabled()) << "the step is not repeated";
    EXPECT_TRUE(form.btnAvancar.Enabled() && form.btnVoltar.Enabled() && form.Paginas.Enabled());
    EXPECT_EQ(form.btnAvancar.Caption(), L"Instalar!");
    EXPECT_EQ(screen.ScreenCursor(), ui::Cursor::Default);
    EXPECT_EQ(form.ControlCursor(), ui::Cursor::Default);
    EXPECT_EQ(std::count_if(world.log.begin(), world.log.end(),
                            [](const std::wstring& l) { return l.rfind(L"run", 0) == 0; }),
              0);
    EXPECT_FALSE(form.lbFase.Visible() || form.InstallRunning()) << "the phases end with the step";
    EXPECT_TRUE(form.Close());
}

// The installer is not written, let alone run, when its destination cannot
// be made; the wizard tells why and stays usable.
TEST_F(InstallStep, ADestinationThatCannotBeMadeIsToldAndLeavesAUsableWizard) {
    world.folderRefusal = "Acesso negado.";
    // Setting the log path makes the message end with kLogIsInText plus this path.
    log.path = L"C:\\Temp\\Oru-Setup.log";
    Install(false, true, L"C:\\Oru");
    EXPECT_EQ(world.log.back(),
              L"message Não foi possível criar a pasta de instalação \"C:\\Oru\":\nAcesso negado."
              L"\n\nEscolha outra pasta ou tente de novo.\n\n" +
                  std::wstring(wizard::kLogIsInText) + L"C:\\Temp\\Oru-Setup.log");
    EXPECT_EQ(std::count_if(world.log.begin(), world.log.end(),
                            [](const std::wstring& l) { return l.starts_with(L"write ") || l.starts_with(L"run "); }),
              0);
    EXPECT_TRUE(
        log.Has(L"Failed while writing the installer: Could not make the destination folder \"C:\\\\Oru\": \"Acesso "
                L"negado.\""));
    EXPECT_EQ(form.Paginas.ActivePageIndex(), 2);
    EXPECT_TRUE(form.btnAvancar.Enabled() && form.btnVoltar.Enabled() && form.Paginas.Enabled());
    EXPECT_FALSE(form.lbFase.Visible() || form.InstallRunning());
}

// Checked at start-up, the installer is decoded and checked again to be
// written; what fails that check is not written, let alone run.
TEST(InstallStepLoad, AnInstallerDamagedSinceItsCheckIsNeitherWrittenNorRun) {
    // The damage passes the start-up check (Ready holds) but fails the second check made before
    // writing, so the run stops at Failed with the damage's reason.
    Scenario s(std::make_shared<TestInstaller>(
        TestInstaller::Damage{{}, "o instalador do produto não confere com a sua soma de verificação"}));
    ASSERT_TRUE(s.step.Ready());
    s.Install(false, true, L"C:\\Oru");
    EXPECT_EQ(s.step.Install().CurrentStage(), Stage::Failed);
    EXPECT_EQ(
        s.world.log.back(),
        L"message " + wizard::StepFailedMessage(L"o instalador do produto não confere com a sua soma de verificação"));
    EXPECT_EQ(std::count_if(s.world.log.begin(), s.world.log.end(),
                            [](const std::wstring& l) { return l.rfind(L"write", 0) == 0 || l.rfind(L"run", 0) == 0; }),
              0);
    EXPECT_TRUE(
        s.log.Has(L"Failed while writing the installer: o instalador do produto não confere com a sua soma "
                  L"de verificação"));
}

TEST_F(InstallStep, WhileItRunsTheWindowShowsEachPhaseAndCannotBeClosed) {
    // Held: the background queues each task and runs it only when Next is called, so each phase
    // can be inspected before it ends.
    background.held = true;
    world.processes.Start("OruAdmin.exe");
    Install(false, true, L"D:\\Oru Lojas");
    // Run only queues work, so the window's thread records nothing in world.log.
    EXPECT_TRUE(world.log.empty()) << "nothing is done on the window's thread";
    EXPECT_TRUE(registry.HasKey(kOruKey)) << "the mode is remembered as the run gets under way";

    const struct {
        const wchar_t* phase;
        const wchar_t* lastDone;  // how the log ends once the phase is over
    } phases[] = {{wizard::kClosingPhase, L"sleep 500"},
                  {wizard::kPreparingPhase, L"write "},
                  {wizard::kInstallingPhase, L"firewall Oru Admin"}};
    for (const auto& p : phases) {
        SCOPED_TRACE(testing::Message() << p.phase);
        EXPECT_TRUE(form.lbFase.Visible() && form.pbInstalar.Visible());
        EXPECT_EQ(form.lbFase.Caption(), p.phase);
        EXPECT_FALSE(form.BusyReason().empty()) << "logging off waits";
        // Each refused Close shows a warning at once; the three phases give the three messages
        // counted below.
        EXPECT_FALSE(form.Close());
        EXPECT_FALSE(form.Closed());
        form.Timer2Timer();
        // One task stays pending: a timer tick during a phase must not queue another.
        EXPECT_EQ(background.pending.size(), 1u) << "a tick meanwhile starts nothing";
        // Next runs the pending task, and the log must then end with the phase's last step.
        ASSERT_TRUE(background.Next());
        EXPECT_EQ(world.log.back().rfind(p.lastDone, 0), 0u) << "but: " << testing::PrintToString(world.log.back());
    }
    EXPECT_EQ(
        std::count(world.log.begin(), world.log.end(), L"message " + std::wstring(wizard::kInstallRunningMessage)), 3)
        << "each try to close is told why at once";
    EXPECT_EQ(world.kinds, std::vector<ui::MessageKind>(3, ui::MessageKind::Warning));
    EXPECT_FALSE(form.cbExec1.Visible()) << "the stopped program hides the open box";

    EXPECT_EQ(form.Paginas.ActivePageIndex(), 3);
    EXPECT_FALSE(form.lbFase.Visible() || form.pbInstalar.Visible());
    EXPECT_TRUE(form.BusyReason().empty());
    EXPECT_EQ(world.log.back(), L"firewall Oru Admin D:\\Oru Lojas\\OruAdmin.exe");
    EXPECT_TRUE(form.Close()) << "the finished page closes";
}

TEST_F(InstallStep, TheMessageToWaitClosesWhenTheStepEnds) {
    background.held = true;
    Install(false, true, L"D:\\Oru Lojas");
    EXPECT_FALSE(form.Close());
    // The hook drains the background while the wait message is open, so the step ends under it.
    // The step's end must close the message, recorded as "messages closed".
    world.whileMessageShown = [this] {
        while (background.Next()) {
        }
    };
    // The Close that showed the message still returns false, leaving the finished page visible
    // with focus on its button.
    EXPECT_FALSE(form.Close()) << "the window stays to show how the step ended";
    EXPECT_EQ(form.Paginas.ActivePageIndex(), 3);
    const auto shown =
        std::find(world.log.begin(), world.log.end(), L"message " + std::wstring(wizard::kInstallRunningMessage));
    ASSERT_NE(shown, world.log.end());
    EXPECT_NE(std::find(shown, world.log.end(), L"messages closed"), world.log.end())
        << "the step's end closed the message";
    EXPECT_TRUE(form.btnAvancar.Focused());
    EXPECT_TRUE(form.Close());
}

// A close that reaches the window while the message to wait is open (a
// posted one, or Windows' own) gets no second message over the first.
TEST_F(InstallStep, ACloseBehindTheOpenMessageAddsNoSecond) {
    background.held = true;
    Install(false, true, L"D:\\Oru Lojas");
    // A Close arriving while the wait message is open must return false without a second message.
    // Once the message closes, the next Close shows it again, hence two.
    world.whileMessageShown = [this] { EXPECT_FALSE(form.Close()); };
    EXPECT_FALSE(form.Close());
    EXPECT_EQ(world.shown, std::vector<std::wstring>{wizard::kInstallRunningMessage});
    EXPECT_FALSE(form.Close()) << "once it is closed, the next try is told again";
    EXPECT_EQ(world.shown.size(), 2u);
}

TEST_F(InstallStep, TheDestinationPageRefusesAFolderThatWouldBreakTheCommandLine) {
    form.btnAvancar.Click();
    const struct {
        std::wstring folder;
        const wchar_t* message;
    } refused[] = {
        {L"C:\\Oru\" /type=Admin", wizard::kUnsafeFolderMessage},
        {L"C:\\Oru\nX", wizard::kUnsafeFolderMessage},
        {L"", wizard::kEmptyFolderMessage},
        {L"   ", wizard::kEmptyFolderMessage},
    };
    for (const auto& r : refused) {
        form.edPasta.SetText(r.folder);
        form.btnAvancar.Click();
        EXPECT_EQ(form.Paginas.ActivePageIndex(), 1);
        EXPECT_EQ(world.log.back(), L"message " + std::wstring(r.message));
        EXPECT_TRUE(form.edPasta.Focused());
    }
    form.edPasta.SetText(L"C:\\Pasta com espaços e acentuação");
    form.btnAvancar.Click();
    EXPECT_EQ(form.Paginas.ActivePageIndex(), 2);
}

TEST_F(InstallStep, TheDestinationPageRefusesAFolderWhoseDriveOrShareIsNotThere) {
    world.drives.AddShare(L"\\\\servidor\\lojas\\");
    form.btnAvancar.Click();
    const struct {
        const wchar_t* folder;
        std::wstring message;
    } refused[] = {
        {L"Q:\\Oru", L"A unidade Q: não existe neste computador. Informe uma pasta em outra unidade."},
        {L"q:\\Oru", L"A unidade Q: não existe neste computador. Informe uma pasta em outra unidade."},
        {L"\\\\servidor\\outra\\Oru",
         L"O compartilhamento de rede \\\\servidor\\outra não existe ou não pode ser acessado deste computador. "
         L"Informe outra pasta."},
        {L"\\\\outro\\lojas",
         L"O compartilhamento de rede \\\\outro\\lojas não existe ou não pode ser acessado "
         L"deste computador. Informe outra pasta."},
    };
    for (const auto& r : refused) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(r.folder)));
        form.edPasta.SetText(r.folder);
        form.btnAvancar.Click();
        EXPECT_EQ(form.Paginas.ActivePageIndex(), 1);
        EXPECT_EQ(world.log, (std::vector<std::wstring>{L"message " + r.message})) << "nothing stopped or written";
        EXPECT_TRUE(form.edPasta.Focused());
        EXPECT_EQ(form.edPasta.Text(), r.folder) << "the text stays for the user to mend";
        world.log.clear();
    }
    for (const wchar_t* there : {L"F:\\Oru", L"\\\\servidor\\lojas\\Oru"}) {
        form.edPasta.SetText(there);
        form.btnAvancar.Click();
        EXPECT_EQ(form.Paginas.ActivePageIndex(), 2) << testing::PrintToString(std::wstring(there));
        form.btnVoltar.Click();
    }
}

// Follows a run and lets a test act at a stage.
struct StageRecorder final : InstallObserver {
    // Records each stage entered, and onStage lets a test act on the run from inside the callback.
    void StageChanged(Stage, Stage to) override {
        stages.push_back(to);
        if (onStage) onStage(to);
    }
    void RunFailed(const Failure& failure) override {
        // Refusals and failures are appended as Refused or Failed, so one list shows the whole
        // path of the run.
        stages.push_back(failure.fault == Fault::Refused ? Stage::Refused : Stage::Failed);
    }
    std::vector<Stage> stages;
    std::function<void(Stage)> onStage;
};

// A run without a wizard, its background held.
struct BareRun {
    BareRun() { background.held = true; }
    World world;
    platform::fake::RecordingLog log;
    fake::TestRunner background;
    WorldServices services{world, background, log};
    StageRecorder observer;
    // Declared last, so services and observer exist before the run takes them.
    InstallRun run{services.install, observer};
};

// The run's rules, which test builds hold it to: a stage follows only one
// its transition table allows, and the observer never calls back in. A
// broken one ends the program and says which.
TEST(InstallRunRules, ABrokenRuleEndsTheProgramAndSaysWhich) {
    // "threadsafe" makes each death test re-run the test binary in the child, which the background
    // runner's threads may need.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const struct {
        const char* name;
        std::function<void(BareRun&)> act;
        const char* message;
    } cases[] = {
        {"started while the installer is still being checked",
         [](BareRun& r) {
             // Check queues the check on the held background, so the run is still Checking when
             // Start arrives.
             r.run.Check(SoundInstaller());
             r.run.Start({L"C:\\Oru"});
         },
         "install run: Stopping may not follow Checking"},
        {"started again while the programs are being stopped",
         [](BareRun& r) {
             r.run.Check(SoundInstaller());
             r.background.Next();
             r.run.Start({L"C:\\Oru"});
             r.run.Start({L"C:\\Oru"});
         },
         "install run: Stopping may not follow Stopping"},
        {"started again once installed",
         [](BareRun& r) {
             r.run.Check(SoundInstaller());
             r.background.Next();
             r.run.Start({L"C:\\Oru"});
             while (r.background.Next()) {
             }
             r.run.Start({L"C:\\Oru"});
         },
         "install run: Stopping may not follow Done"},
        {"started by the observer as the run becomes Ready",
         [](BareRun& r) {
             // Starting from inside the observer is re-entry, which the run must end the program
             // for, whatever the stage.
             r.observer.onStage = [&r](Stage to) {
                 if (to == Stage::Ready) r.run.Start({L"C:\\Oru"});
             };
             r.run.Check(SoundInstaller());
             r.background.Next();
         },
         "install run: Start was called from inside the observer"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_DEATH(
            {
                BareRun r;
                c.act(r);
            },
            c.message);
    }
}

// After a refusal or a failed step the run may be tried again, as often as
// it takes.
TEST(InstallRunRules, ARefusedOrFailedRunMayBeTriedAgain) {
    const struct {
        const char* name;
        std::function<void(World&, bool)> fault;
        std::vector<Stage> stages;
    } cases[] = {
        {"no temporary folder",
         [](World& w, bool on) { w.parentFolder = on ? std::nullopt : std::optional<std::wstring>(L"C:\\Temp\\"); },
         {Stage::Ready, Stage::Refused, Stage::Refused, Stage::Stopping, Stage::Writing, Stage::Running,
          Stage::Registering, Stage::Done}},
        {"the programs cannot be stopped",
         [](World& w, bool on) { w.failStop = on; },
         {Stage::Ready, Stage::Stopping, Stage::Failed, Stage::Stopping, Stage::Failed, Stage::Stopping, Stage::Writing,
          Stage::Running, Stage::Registering, Stage::Done}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BareRun r;
        // Not held, so each Start runs to completion before the next try.
        r.background.held = false;
        c.fault(r.world, true);
        r.run.Check(SoundInstaller());
        for (int tries = 0; tries < 3; ++tries) {
            // The fault is cleared only for the third try, so the first two must fail and leave
            // CanStart true.
            if (tries == 2) c.fault(r.world, false);
            ASSERT_TRUE(r.run.CanStart());
            r.run.Start({L"C:\\Oru"});
        }
        EXPECT_EQ(r.observer.stages, c.stages);
        EXPECT_FALSE(r.run.CanStart()) << "once installed";
    }
}

TEST_F(InstallStep, TheLogTellsTheInstalledVersionBeforeTheInstallerRunsAndAfterItEnds) {
    // Exit code 0 succeeds and 5 fails, and both runs must log the installed version before
    // running and again after the installer ends.
    for (const std::optional<std::int32_t> exitCode :
         {std::optional<std::int32_t>(0), std::optional<std::int32_t>(5)}) {
        SCOPED_TRACE(*exitCode);
        Scenario scenario;
        scenario.registry.Put(L"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Oru_is1", L"DisplayVersion",
                              platform::fake::MemoryRegistry::Text(L"4.0.1"));
        scenario.world.exitCode = exitCode;
        scenario.Install(false, true, L"C:\\Oru");
        const auto& lines = scenario.log.lines;
        const auto before = std::find(lines.begin(), lines.end(), L"Installed version before: \"4.0.1\"");
        const auto ran = std::find_if(lines.begin(), lines.end(),
                                      [](const std::wstring& l) { return l.starts_with(L"Running the installer: "); });
        const auto after = std::find(lines.begin(), lines.end(), L"Installed version after: \"4.0.1\"");
        EXPECT_LT(before, ran);
        EXPECT_LT(ran, after);
        EXPECT_NE(after, lines.end());
    }
}

// Refused when "Instalar!" is pressed, before anything is stopped or
// written; the wizard tells both versions and ends with the code
// deployment tools know, for no other choice on it would help.
TEST_F(InstallStep, ANewerInstalledVersionEndsTheWizardUnlessADowngradeIsAllowed) {
    const std::wstring installerKey = L"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Oru_is1";
    // Only with /allowdowngrade does the older carried version install. Without it the single
    // message closes the wizard with kAnotherVersionInstalled, before anything is stopped.
    for (const bool allowed : {false, true}) {
        SCOPED_TRACE(allowed ? "/allowdowngrade" : "no /allowdowngrade");
        Scenario scenario(SoundInstaller(), allowed);
        scenario.registry.Put(installerKey, L"DisplayVersion", platform::fake::MemoryRegistry::Text(L"4.1.0"));
        scenario.world.processes.Start("OruAdmin.exe");
        scenario.Install(false, true, L"C:\\Oru");
        const std::wstring message = wizard::NewerVersionMessage(L"4.1.0", L"4.0.1");
        if (allowed) {
            EXPECT_EQ(scenario.form.Paginas.ActivePageIndex(), 3);
            EXPECT_EQ(scenario.step.WizardExitCode(), 0);
            EXPECT_TRUE(
                scenario.log.Has(L"The installed version \"4.1.0\" is newer than the carried \"4.0.1\"; "
                                 L"installing the older one, as /allowdowngrade asks"));
            continue;
        }
        EXPECT_EQ(scenario.world.log, (std::vector<std::wstring>{L"message " + message}));
        EXPECT_TRUE(scenario.form.Closed());
        EXPECT_EQ(scenario.step.WizardExitCode(), support::exit_codes::kAnotherVersionInstalled);
        EXPECT_FALSE(scenario.registry.HasKey(kOruKey)) << "the earlier mode stays";
        EXPECT_TRUE(
            scenario.log.Has(L"Refused: the installed version \"4.1.0\" is newer than the carried \"4.0.1\"; "
                             L"/allowdowngrade installs the older one anyway"));
        EXPECT_TRUE(scenario.log.Has(L"Outcome: nothing installed: a newer version is installed"));
    }
    EXPECT_EQ(wizard::NewerVersionMessage(L"4.1.0", L"4.0.1"),
              L"Uma versão mais nova do Oru (4.1.0) já está instalada. Este programa instala a versão 4.0.1; nada "
              L"foi alterado.");
}

// The detection rule's marker after the wizard's runs, an earlier one there.
TEST_F(InstallStep, TheSetupCompletedMarkerTellsHowTheRunEnded) {
    const struct {
        const char* name;
        std::optional<std::int32_t> installerExit;
        bool failFirewall;
        std::optional<std::wstring> marker;
    } cases[] = {
        {"installed", 0, false, L"4.0.1"},
        {"installed, Windows must restart", support::exit_codes::kRestartRequired, false, L"4.0.1"},
        {"the installer failed", 5, false, std::nullopt},
        {"a firewall entry not added", 0, true, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Scenario scenario;
        // An earlier marker is present. A failed installer or a missing firewall entry must clear
        // it rather than keep it, while both successes write the carried version.
        test::PutSetupCompleted(scenario.registry, L"4.0.0");
        scenario.world.exitCode = c.installerExit;
        scenario.world.failFirewall = c.failFirewall;
        scenario.Install(true, true, L"D:\\Oru Lojas");
        EXPECT_EQ(test::SetupCompletedIn(scenario.registry), c.marker);
    }
}

}  // namespace
}  // namespace oru::install
