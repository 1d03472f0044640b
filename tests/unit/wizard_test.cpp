/*
 * Drives TFrmPri through FakeServices with clicks, key presses and timer ticks. Each test then
 * checks pages, captions, focus, tab stops, cursors, messages, registry writes and launches. Every
 * form runs FormCreate and then CheckInstaller before use, as the Wizard fixture's constructor
 * does. Pages run from 0 to 3: btnAvancar on page 2 arms Timer2, and a Timer2 tick runs the
 * install step and, once it succeeds, shows page 3. Tests that need a fresh program run build
 * their own FakeServices and form.
 */
#include <algorithm>

#include "wizard/frm_pri.h"
#include "wizard_fixture.h"
#include <gtest/gtest.h>

namespace oru::wizard {
namespace {

using ui::Key;

using namespace test;

// This key is written only once a run gets under way, so its presence shows whether the mode was
// remembered.
const std::wstring kOruKey = L"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Oru";

// The fakes are inherited, so tests reach them by name. Bases are built before members, so the
// form's Services() call sees fakes that are already constructed.
class Wizard : public ::testing::Test, protected FakeServices {
protected:
    // With the carried installer checked, as it soon is after the start.
    Wizard() {
        form.FormCreate();
        CheckInstaller(form);
    }

    void Press(ui::Button& button) { button.Click(); }
    int Page() const { return form.Paginas.ActivePageIndex(); }
    std::vector<std::wstring> TabStopNames() const {
        std::vector<std::wstring> names;
        for (const ui::Control* stop : form.TabStops()) names.push_back(stop->Name());
        return names;
    }
    // This moves forward only, by clicking btnAvancar, so it relies on each page accepting its
    // current values.
    void GoToPage(int page) {
        while (Page() < page) form.btnAvancar.Click();
    }

    TFrmPri form{Services()};
};

TEST_F(Wizard, StartsOnTheWelcomePageWithTheDefaults) {
    EXPECT_EQ(form.Caption(), L"Oru - Programa de Instalação");
    EXPECT_EQ(form.Bounds().width, 495);
    EXPECT_EQ(form.Bounds().height, 358);
    EXPECT_EQ(Page(), 0);
    EXPECT_EQ(form.btnAvancar.Caption(), L"&Avançar >");
    EXPECT_FALSE(form.btnVoltar.Enabled());
    EXPECT_TRUE(form.btnCancelar.Enabled());
    EXPECT_EQ(form.edPasta.Text(), L"C:\\Oru");
    EXPECT_TRUE(form.rbLocal.Checked());
    EXPECT_FALSE(form.rbRede.Checked());
    EXPECT_TRUE(form.cbServ.Checked());
    EXPECT_FALSE(form.cbServ.Enabled());
    EXPECT_TRUE(form.cbConcordo.Checked());
    EXPECT_TRUE(form.cbExec1.Checked());
    EXPECT_TRUE(form.Timer1.Enabled());
    EXPECT_FALSE(form.Timer2.Enabled());
    // The terms box must hold at least 65 lines.
    EXPECT_GE(form.meTermos.Lines().size(), 65u) << "about 70 stored lines";
}

TEST_F(Wizard, LayoutAtTheDesignedSizeAndWhenResized) {
    const auto bounds = [](const ui::Control& c) {
        const ui::Rect& r = c.Bounds();
        return std::vector<int>{r.left, r.top, r.width, r.height};
    };
    // At the designed size, Paginas (312 high) and the button panel (46 high) together fill the
    // 358-pixel client height.
    EXPECT_EQ(bounds(form.Paginas), (std::vector<int>{0, 0, 495, 312}));
    EXPECT_EQ(bounds(form.LMDSimplePanel5), (std::vector<int>{0, 312, 495, 46}));
    EXPECT_EQ(bounds(form.btnAvancar), (std::vector<int>{390, 10, 93, 28}));
    EXPECT_EQ(bounds(form.btnVoltar), (std::vector<int>{284, 10, 96, 28}));
    EXPECT_EQ(bounds(form.tsInstalar), (std::vector<int>{0, 0, 495, 312}));
    EXPECT_EQ(bounds(form.meTermos), (std::vector<int>{15, 74, 465, 191}));
    EXPECT_EQ(bounds(form.cbConcordo), (std::vector<int>{15, 280, 470, 17}));
    EXPECT_EQ(bounds(form.edPasta), (std::vector<int>{72, 96, 411, 21}));
    EXPECT_EQ(bounds(form.Image1), (std::vector<int>{0, 0, 164, 312}));

    // Growing by 200 by 150 moves the panel to 462 (508 - 46) and btnAvancar to 590 (390 + 200).
    // It widens meTermos to 665 and makes it 150 taller (191 to 341), while edPasta keeps its
    // place.
    form.SetBounds({0, 0, 695, 508});
    EXPECT_EQ(bounds(form.LMDSimplePanel5), (std::vector<int>{0, 462, 695, 46}));
    EXPECT_EQ(bounds(form.btnAvancar), (std::vector<int>{590, 10, 93, 28}));
    EXPECT_EQ(bounds(form.meTermos), (std::vector<int>{15, 74, 665, 341}));
    EXPECT_EQ(bounds(form.Image6), (std::vector<int>{0, 0, 164, 462}));
    EXPECT_EQ(bounds(form.edPasta), (std::vector<int>{72, 96, 411, 21})) << "placed controls stay where they are";
}

TEST_F(Wizard, CaptionsAndButtonStatesFollowThePage) {
    const struct {
        int page;
        const wchar_t* next;
        bool back;
        bool cancel;
    } pages[] = {
        {1, L"Avançar >", true, true},
        {2, L"Instalar!", true, true},
        {1, L"Avançar >", true, true},
        {0, L"Avançar >", false, true},
    };
    for (const auto& p : pages) {
        SCOPED_TRACE(p.page);
        if (p.page > Page()) {
            form.btnAvancar.Click();
        } else {
            form.btnVoltar.Click();
        }
        ASSERT_EQ(Page(), p.page);
        // Only the welcome caption carries the ampersand. After any page change it reads "Avançar
        // >".
        EXPECT_EQ(form.btnAvancar.Caption(), p.next) << "the accelerator shows only until the first change";
        EXPECT_EQ(form.btnVoltar.Enabled(), p.back);
        EXPECT_EQ(form.btnCancelar.Enabled(), p.cancel);
    }
    GoToPage(2);
    // Instalar arms Timer2, and its first tick finishes the install and shows page 3.
    form.btnAvancar.Click();
    form.Timer2.Tick();
    ASSERT_EQ(Page(), 3);
    EXPECT_EQ(form.btnAvancar.Caption(), L"Concluir");
    EXPECT_FALSE(form.btnVoltar.Enabled());
    EXPECT_FALSE(form.btnCancelar.Enabled());
}

TEST_F(Wizard, UnlabelledControlsHaveAccessibleNames) {
    EXPECT_EQ(form.edPasta.AccessibleName(), L"Pasta de instalação");
    EXPECT_EQ(form.meTermos.AccessibleName(), L"Termos de serviço");
    EXPECT_EQ(form.pbInstalar.AccessibleName(), L"Progresso da instalação");
    EXPECT_TRUE(form.lbFase.AnnouncesCaption()) << "each phase is read out as it comes";
}

TEST_F(Wizard, ConcluirCarriesTheFinishedHeadingForScreenReaders) {
    // The description stays empty on pages 0 to 2 and is set only on the finished page.
    for (int page = 0; page < 3; ++page) {
        GoToPage(page);
        EXPECT_EQ(form.btnAvancar.AccessibleDescription(), L"") << page;
    }
    form.btnAvancar.Click();
    form.Timer2.Tick();
    ASSERT_EQ(Page(), 3);
    EXPECT_EQ(form.btnAvancar.AccessibleDescription(), L"Instalação concluída com sucesso!");
}

TEST_F(Wizard, EnterGoesForwardAndEscBack) {
    // Escape on the first page does nothing, because btnVoltar is disabled there.
    form.PressKey(Key::Escape);
    EXPECT_EQ(Page(), 0) << "Voltar is disabled on the first page";
    form.PressKey(Key::Enter);
    form.PressKey(Key::Enter);
    EXPECT_EQ(Page(), 2);
    form.PressKey(Key::Escape);
    EXPECT_EQ(Page(), 1);
    form.PressKey(Key::Enter);

    // While meTermos has the focus, it keeps both keys: the page stays at 2 and nothing is armed.
    form.meTermos.SetFocus();
    form.PressKey(Key::Enter);
    form.PressKey(Key::Escape);
    EXPECT_EQ(Page(), 2) << "the terms box keeps both keys";
    EXPECT_FALSE(form.Timer2.Enabled());

    form.btnVoltar.SetFocus();
    form.PressKey(Key::Enter);
    EXPECT_EQ(Page(), 1) << "Enter presses the focused button";

    // Moving to page 2 takes the focus off btnPasta. The Tab and Enter that follow then arm Timer2
    // instead of reaching the hidden button.
    form.btnPasta.SetFocus();
    form.btnAvancar.Click();
    EXPECT_TRUE(form.meTermos.Focused()) << "the focus goes to the new page's first control";
    form.PressKey(Key::Tab);
    form.PressKey(Key::Enter);
    EXPECT_TRUE(form.Timer2.Enabled()) << "a button left behind on another page no longer takes Enter";
}

// Each case changes page from a focused control and names where the focus must land. Page 0 has no
// focusable control, so btnAvancar gets the focus there.
TEST_F(Wizard, APageChangeMovesTheFocusFromTheHiddenPageToAVisibleControl) {
    const struct {
        int page;
        ui::Control* focus;
        Key key;
        int newPage;
        const ui::Control* newFocus;
    } cases[] = {
        {1, &form.edPasta, Key::Enter, 2, &form.meTermos},
        {2, &form.cbConcordo, Key::Escape, 1, &form.edPasta},
        {1, &form.rbLocal, Key::Escape, 0, &form.btnAvancar},  // no control on the page: the default button
    };
    for (const auto& c : cases) {
        GoToPage(c.page);
        ASSERT_EQ(Page(), c.page);
        c.focus->SetFocus();
        form.PressKey(c.key);
        ASSERT_EQ(Page(), c.newPage);
        EXPECT_EQ(form.FocusedControl(), c.newFocus) << "to page " << c.newPage;
    }
}

TEST_F(Wizard, ArrowKeysMoveBetweenTheModes) {
    GoToPage(1);
    form.rbLocal.SetFocus();
    // The arrow checks the other radio button and runs its click handler, which is why cbServ
    // becomes enabled.
    EXPECT_TRUE(form.PressKey(Key::NextInGroup));
    EXPECT_TRUE(form.rbRede.Checked());
    EXPECT_TRUE(form.rbRede.Focused());
    EXPECT_TRUE(form.cbServ.Enabled()) << "the mode's handler ran";
    EXPECT_TRUE(form.PressKey(Key::NextInGroup));
    EXPECT_TRUE(form.rbLocal.Checked()) << "the arrows wrap around the pair";
    form.edPasta.SetFocus();
    // Outside the pair, the form returns false and leaves the key to the control.
    EXPECT_FALSE(form.PressKey(Key::PreviousInGroup)) << "elsewhere the arrows belong to the control";
}

TEST_F(Wizard, KeyboardOrderOnTheDestinationPage) {
    GoToPage(1);
    std::vector<std::wstring> names;
    for (const ui::Control* stop : form.TabStops()) names.push_back(stop->Name());
    // Only the checked radio button is a tab stop, and cbServ joins the order only while network
    // mode enables it.
    EXPECT_EQ(names, (std::vector<std::wstring>{L"edPasta", L"btnPasta", L"rbLocal", L"btnAvancar", L"btnVoltar",
                                                L"btnCancelar"}));
    form.rbRede.Click();
    EXPECT_EQ(TabStopNames(), (std::vector<std::wstring>{L"edPasta", L"btnPasta", L"cbServ", L"rbRede", L"btnAvancar",
                                                         L"btnVoltar", L"btnCancelar"}));
}

TEST_F(Wizard, InstalarByKeyboardGivesTheFocusToTheMovingBar) {
    GoToPage(2);
    form.btnAvancar.SetFocus();
    // Instalar becomes disabled, so the focus moves to the progress bar, and btnCancelar is the
    // only other stop.
    form.PressKey(Key::Enter);
    ASSERT_TRUE(form.Timer2.Enabled());
    EXPECT_TRUE(form.pbInstalar.Visible() && form.pbInstalar.Focused()) << "not the disabled Instalar!";
    EXPECT_EQ(TabStopNames(), (std::vector<std::wstring>{L"btnCancelar", L"pbInstalar"}));
    form.PressKey(Key::Tab);
    EXPECT_TRUE(form.btnCancelar.Focused());
    form.Timer2.Tick();
    ASSERT_EQ(Page(), 3);
    // The finished page starts on btnAvancar, and its only other tab stop is cbExec1.
    EXPECT_TRUE(form.btnAvancar.Focused()) << "the finished page starts on Concluir";
    EXPECT_EQ(TabStopNames(), (std::vector<std::wstring>{L"cbExec1", L"btnAvancar"}));
    form.PressKey(Key::Tab);
    EXPECT_TRUE(form.cbExec1.Focused());
    form.PressKey(Key::Tab);
    form.PressKey(Key::Enter);
    EXPECT_TRUE(form.Closed()) << "Enter on Concluir";
}

TEST_F(Wizard, CancelarIsATabStopThatEnterOrSpaceClicks) {
    for (const Key key : {Key::Enter, Key::Space}) {
        TFrmPri wizard(Services());
        wizard.FormCreate();
        // From the welcome page, at most three Tabs are allowed to reach btnCancelar.
        for (int i = 0; i < 3 && !wizard.btnCancelar.Focused(); ++i) wizard.PressKey(Key::Tab);
        ASSERT_TRUE(wizard.btnCancelar.Focused()) << "Tab reaches Cancelar on the welcome page";
        EXPECT_TRUE(wizard.PressKey(key));
        EXPECT_TRUE(wizard.Closed()) << (key == Key::Enter ? "Enter" : "Space");
    }
    GoToPage(1);
    form.btnCancelar.SetFocus();
    ASSERT_TRUE(form.btnCancelar.Focused());
    // Escape still means Voltar while btnCancelar has the focus.
    form.PressKey(Key::Escape);
    EXPECT_EQ(Page(), 0) << "Esc still presses Voltar";
    EXPECT_FALSE(form.Closed());
    form.btnAvancar.SetFocus();
    // The form declines a Space on btnAvancar, so the page does not change.
    EXPECT_FALSE(form.PressKey(Key::Space)) << "Space on a button is the button's own";
    EXPECT_EQ(Page(), 0);
}

TEST_F(Wizard, TermsNotAcceptedBeepsWarnsAndStays) {
    GoToPage(2);
    form.cbConcordo.Click();
    form.btnAvancar.SetFocus();
    // Clearing the events first means only this press's beep and message are checked, in that
    // order.
    events.clear();
    form.PressKey(Key::Enter);
    EXPECT_EQ(events, (std::vector<std::string>{"beep", "message"}));
    EXPECT_EQ(sound.beeps, 1);
    EXPECT_EQ(messages.shown, (std::vector<std::wstring>{L"É necessário estar de acordo com os termos de serviço"}));
    EXPECT_EQ(messages.kinds, std::vector<ui::MessageKind>{ui::MessageKind::Warning});
    EXPECT_TRUE(form.cbConcordo.Focused());
    EXPECT_EQ(Page(), 2);
    // Refusing the terms writes nothing to the registry.
    EXPECT_FALSE(registry.HasKey(kOruKey)) << "nothing is remembered";
    EXPECT_FALSE(form.Timer2.Enabled());
    EXPECT_TRUE(form.btnAvancar.Enabled());

    form.cbConcordo.Click();
    form.btnAvancar.Click();
    // Once the terms are accepted again, the press shows no further message.
    EXPECT_EQ(messages.shown.size(), 1u);
    EXPECT_FALSE(registry.HasKey(kOruKey)) << "not before the run gets under way";
    EXPECT_TRUE(form.Timer2.Enabled());
    form.Timer2.Tick();
    EXPECT_TRUE(registry.HasKey(kOruKey)) << "the mode is remembered";
}

// Run without administrator rights, so remembering the mode fails.
class WizardNotElevated : public ::testing::Test, protected FakeServices {
protected:
    // Passing false makes the fake registry refuse writes, so saving the mode fails.
    WizardNotElevated() : FakeServices(false) {
        form.FormCreate();
        CheckInstaller(form);
    }
    TFrmPri form{Services()};
};

TEST_F(WizardNotElevated, InstallArmsTimer2AndLocksTheWizard) {
    while (form.Paginas.ActivePageIndex() < 2) form.btnAvancar.Click();
    // Instalar must lock the wizard and show the hourglass, yet run nothing before a tick.
    form.btnAvancar.Click();
    EXPECT_FALSE(registry.HasKey(kOruKey)) << "the failed save is ignored";
    EXPECT_FALSE(form.btnAvancar.Enabled());
    EXPECT_FALSE(form.btnVoltar.Enabled());
    EXPECT_FALSE(form.Paginas.Enabled());
    EXPECT_TRUE(form.btnCancelar.Enabled()) << "cancelling works until the first tick";
    for (const ui::Control* control :
         std::initializer_list<const ui::Control*>{&form, &form.Paginas, &form.tsInstalar}) {
        EXPECT_EQ(control->ControlCursor(), ui::Cursor::HourGlass)
            << std::string(control->Name().begin(), control->Name().end());
    }
    EXPECT_EQ(screen.ScreenCursor(), ui::Cursor::HourGlass);
    EXPECT_TRUE(form.Timer2.Enabled());
    EXPECT_EQ(installStep.runs, 0) << "nothing installs before the tick";

    // Two ticks still run the step once, and the wizard ends on page 3 with the default cursors.
    form.Timer2.Tick();
    form.Timer2.Tick();
    EXPECT_EQ(installStep.runs, 1);
    EXPECT_EQ(form.Paginas.ActivePageIndex(), 3);
    EXPECT_EQ(screen.ScreenCursor(), ui::Cursor::Default);
    EXPECT_EQ(form.ControlCursor(), ui::Cursor::Default);
}

// A step that fails gives the wizard back on the terms page, told why: the
// user may try again, and no tick of the timers starts the install again by
// itself.
TEST_F(Wizard, AFailedStepIsToldAndGivesTheWizardBack) {
    const std::wstring installer = L"C:\\Temp\\oru-setup-0000000000abcdef\\setup_oru_.exe";
    const struct {
        const char* name;
        // This is a pointer to a bool member of World, so a single loop can turn on either fault.
        bool install::World::*fault;
        std::wstring message;
        int stopTries;  // how often the programs were to be stopped
        bool written;   // the installer was written before the step failed
    } cases[] = {
        {"stopping the programs", &install::World::failStop,
         L"A instalação do Oru não pôde continuar. O erro, como consta no arquivo de log:\n"
         L"the running programs could not be listed\n\nTente de novo.",
         1, false},
        {"running the installer", &install::World::failRun,
         L"Não foi possível criar o arquivo \"" + installer +
             L"\":\nO arquivo foi alterado depois de gravado.\n\nTente de novo.",
         0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FakeServices fakes;
        fakes.log.path = L"C:\\Temp\\Oru-Setup.log";
        TFrmPri wizard(fakes.Services());
        wizard.FormCreate();
        fakes.CheckInstaller(wizard);
        // The fault is set after CheckInstaller, so only the install run meets it.
        fakes.world.*c.fault = true;
        while (wizard.Paginas.ActivePageIndex() < 2) wizard.btnAvancar.Click();
        wizard.btnAvancar.Click();
        // Ticking both timers three times must neither throw nor start the install again.
        for (int tick = 0; tick < 3; ++tick) {
            EXPECT_NO_THROW(wizard.Timer2.Tick());
            EXPECT_NO_THROW(wizard.Timer1.Tick());
        }
        EXPECT_EQ(fakes.installStep.runs, 1) << "the install does not start again by itself";
        // These counts record which steps each fault still let happen: a stop attempt for one
        // fault, a written installer for the other.
        EXPECT_EQ(fakes.world.stopTries, c.stopTries);
        const auto& steps = fakes.world.log;
        EXPECT_EQ(
            std::count_if(steps.begin(), steps.end(), [](const std::wstring& l) { return l.starts_with(L"write "); }),
            c.written ? 1 : 0);
        // The message is the step's own text, a blank line, kLogIsInText and the log's path.
        EXPECT_EQ(fakes.messages.shown,
                  (std::vector<std::wstring>{c.message + L"\n\n" + kLogIsInText + L"C:\\Temp\\Oru-Setup.log"}));
        // After the failure the wizard is handed back on page 2 with Instalar, every control
        // enabled, Timer2 off and the default cursor.
        EXPECT_EQ(wizard.Paginas.ActivePageIndex(), 2);
        EXPECT_EQ(wizard.btnAvancar.Caption(), L"Instalar!");
        EXPECT_TRUE(wizard.btnAvancar.Enabled() && wizard.btnVoltar.Enabled() && wizard.btnCancelar.Enabled() &&
                    wizard.Paginas.Enabled());
        EXPECT_FALSE(wizard.Timer2.Enabled());
        EXPECT_FALSE(wizard.lbFase.Visible() || wizard.InstallRunning());
        EXPECT_EQ(fakes.screen.ScreenCursor(), ui::Cursor::Default);

        // With the fault cleared, a second Instalar followed by one tick completes the install.
        fakes.world.*c.fault = false;
        wizard.btnAvancar.Click();
        wizard.Timer2.Tick();
        EXPECT_EQ(wizard.Paginas.ActivePageIndex(), 3) << "a second try installs";
    }
}

TEST_F(Wizard, ModesAndTheServerBox) {
    GoToPage(1);
    form.rbRede.Click();
    EXPECT_FALSE(form.rbLocal.Checked());
    EXPECT_TRUE(form.cbServ.Enabled());
    // Switching to network mode enables cbServ but keeps its check. A checked cbServ in network
    // mode makes IsServerMachine true.
    EXPECT_TRUE(form.cbServ.Checked()) << "network mode leaves the box as it was";
    EXPECT_TRUE(form.IsServerMachine());

    form.cbServ.Click();
    EXPECT_FALSE(form.IsServerMachine()) << "network admin";
    form.rbLocal.Click();
    EXPECT_FALSE(form.cbServ.Enabled());
    // Local mode disables cbServ and checks it again, so going back to network mode comes back as
    // the server.
    EXPECT_TRUE(form.cbServ.Checked());
    form.rbRede.Click();
    EXPECT_TRUE(form.cbServ.Checked()) << "admin -> local -> network is the server again";
    EXPECT_TRUE(form.IsServerMachine());
}

// fullexe adds a backslash unless the folder already ends with one. It neither trims nor checks
// the folder, so an empty folder gives "\OruServ.exe".
TEST_F(Wizard, FullexeJoinsTheFolderAndTheProgram) {
    const struct {
        const wchar_t* folder;
        ProgramKind kind;
        const wchar_t* path;
    } cases[] = {
        {L"C:\\Oru", ProgramKind::Server, L"C:\\Oru\\OruServ.exe"},
        {L"C:\\Oru\\", ProgramKind::Server, L"C:\\Oru\\OruServ.exe"},
        {L"C:\\Oru", ProgramKind::Admin, L"C:\\Oru\\OruAdmin.exe"},
        {L"", ProgramKind::Server, L"\\OruServ.exe"},
        {L" D:\\Lojas ", ProgramKind::Admin, L" D:\\Lojas \\OruAdmin.exe"},
        {L"relativo", ProgramKind::Server, L"relativo\\OruServ.exe"},
    };
    for (const auto& c : cases) {
        form.edPasta.SetText(c.folder);
        EXPECT_EQ(form.fullexe(c.kind), c.path);
    }
}

TEST_F(Wizard, ConcluirStartsTheProgramOfTheMode) {
    const struct {
        const char* name;
        bool network;
        bool server;
        int exec;  // 0 cleared, 1 checked, 2 checked and hidden
        std::vector<std::pair<std::wstring, std::wstring>> launches;
    } cases[] = {
        {"local", false, true, 1, {{L"D:\\Oru\\OruServ.exe", L"afterinst"}}},
        {"network server", true, true, 1, {{L"D:\\Oru\\OruServ.exe", L"afterinst"}}},
        {"network admin", true, false, 1, {{L"D:\\Oru\\OruAdmin.exe", L""}}},
        {"hidden box still counts", true, false, 2, {{L"D:\\Oru\\OruAdmin.exe", L""}}},
        {"box cleared", false, true, 0, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A wizard of its own, as each run of the program has.
        FakeServices fakes;
        TFrmPri wizard(fakes.Services());
        wizard.FormCreate();
        fakes.CheckInstaller(wizard);
        // The first click goes to page 1, where the folder and mode are set. Two more clicks reach
        // page 2 and press Instalar, and the tick shows page 3.
        wizard.btnAvancar.Click();
        wizard.edPasta.SetText(L"D:\\Oru");
        if (c.network) wizard.rbRede.Click();
        if (!c.server) wizard.cbServ.Click();
        wizard.btnAvancar.Click();
        wizard.btnAvancar.Click();
        wizard.Timer2.Tick();
        ASSERT_EQ(wizard.Paginas.ActivePageIndex(), 3);
        if (c.exec == 0) wizard.cbExec1.Click();
        if (c.exec == 2) wizard.cbExec1.SetVisible(false);
        wizard.btnAvancar.Click();
        EXPECT_EQ(fakes.launcher.launches, c.launches);
        EXPECT_TRUE(wizard.Closed());
    }
}

TEST_F(Wizard, TheDestinationPageTakesOnlyAWholePath) {
    folders.AddShare(L"\\\\servidor\\lojas\\");
    GoToPage(1);
    const struct {
        const wchar_t* folder;
        int page;  // where "Avançar >" leads
    } cases[] = {
        {L"OruRel", 1},       {L"C:Oru", 1},     {L"\\Oru", 1},
        {L"\\\\servidor", 1}, {L"D:\\Lojas", 2}, {L"\\\\servidor\\lojas\\Oru", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.folder)));
        messages.shown.clear();
        form.edPasta.SetText(c.folder);
        form.btnAvancar.Click();
        EXPECT_EQ(Page(), c.page);
        if (c.page == 1) {
            EXPECT_EQ(messages.shown, (std::vector<std::wstring>{kNotWholePathMessage}));
            EXPECT_EQ(messages.kinds.back(), ui::MessageKind::Warning) << "something to mend, not a failure";
            EXPECT_TRUE(form.edPasta.Focused());
            EXPECT_EQ(form.edPasta.Text(), c.folder) << "the text stays for the user to mend";
        } else {
            EXPECT_TRUE(messages.shown.empty());
            // Going back to page 1 prepares the next case.
            form.btnVoltar.Click();
        }
    }
}

TEST_F(Wizard, ValuesSurviveGoingBackAndForth) {
    GoToPage(1);
    form.edPasta.SetText(L"E:\\Loja");
    form.rbRede.Click();
    form.cbServ.Click();
    // This goes to page 2 so that cbConcordo can be cleared before coming back.
    form.btnAvancar.Click();
    form.cbConcordo.Click();
    form.btnVoltar.Click();
    form.btnVoltar.Click();
    GoToPage(2);
    EXPECT_EQ(form.edPasta.Text(), L"E:\\Loja");
    EXPECT_TRUE(form.rbRede.Checked());
    EXPECT_FALSE(form.cbServ.Checked());
    EXPECT_FALSE(form.cbConcordo.Checked());
}

TEST_F(Wizard, Timer1NudgesTheWindowUpOnce) {
    // The first tick raises the window by 24 pixels (341 to 317) and turns Timer1 off, so the
    // second tick changes nothing and Left stays the same.
    form.SetPosition(700, 341);
    form.Timer1.Tick();
    form.Timer1.Tick();
    EXPECT_EQ(form.Top(), 317);
    EXPECT_EQ(form.Left(), 700);
    EXPECT_FALSE(form.Timer1.Enabled());
}

TEST_F(Wizard, CancelarClosesWithoutAsking) {
    GoToPage(2);
    // Cancelar closes at once, without a message and without starting a program.
    form.btnCancelar.Click();
    EXPECT_TRUE(form.Closed());
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_TRUE(launcher.launches.empty());
}

}  // namespace
}  // namespace oru::wizard
