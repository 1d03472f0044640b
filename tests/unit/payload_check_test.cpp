/*
 * Tests that the wizard's Instalar! step waits for the background check of the carried installer,
 * and that a damaged installer is reported and ends the program before any install. Scenario
 * builds the form over fake services with the background work held, so each test decides when the
 * check finishes by calling background.Next(), and Timer2.Tick() drives the form's reaction. The
 * order matters: CheckInstaller starts the check, the user's presses come next, and only after the
 * check completes may a tick run the install step and write the uninstall key.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "support/exit_codes.h"
#include "wizard/install_step.h"
#include "wizard_fixture.h"

namespace oru::wizard {
namespace {

// The wizard shown at once, its carried installer still being checked.
struct Scenario : wizard::test::FakeServices {
    Scenario() {
        form.FormCreate();
        // Holding the background queue keeps the check unfinished until a test calls Next, so the
        // form can be observed both before and after the check.
        background.held = true;
    }
    void Check(std::shared_ptr<const install::CarriedInstaller> installer) {
        CheckInstaller(form, std::move(installer));
    }
    // Walks to "Instalar!", presses it, and lets Timer2 tick.
    void PressInstall() {
        while (form.Paginas.ActivePageIndex() < 2) form.btnAvancar.Click();
        // Once on the last page before the install, this click is the press of Instalar!, and the
        // tick after it is where the form would start the install if the check allowed it.
        form.btnAvancar.Click();
        form.Timer2.Tick();
    }

    int ExitCode() const { return presenter.Install().ExitCode(); }

    TFrmPri form{Services()};
};

const std::wstring kOruKey = L"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Oru";

TEST(PayloadCheck, InstalarWaitsForTheCheckShowingWhy) {
    Scenario s;
    s.Check(install::SoundInstaller());
    s.PressInstall();
    EXPECT_EQ(s.installStep.runs, 0) << "no install before the check";
    EXPECT_FALSE(s.registry.HasKey(kOruKey)) << "nor the mode remembered";
    EXPECT_TRUE(s.form.lbFase.Visible() && s.form.pbInstalar.Visible());
    EXPECT_EQ(s.form.lbFase.Caption(), kCheckingPhase);
    EXPECT_TRUE(s.form.pbInstalar.Focused()) << "the bar holds the focus meanwhile";
    s.form.Timer2.Tick();
    EXPECT_EQ(s.installStep.runs, 0);

    // Completes the check, so the install step is ready but still runs only on the next tick.
    ASSERT_TRUE(s.background.Next());
    EXPECT_TRUE(s.installStep.Ready());
    s.form.Timer2.Tick();
    EXPECT_EQ(s.installStep.runs, 1) << "the first tick after the check installs";
    // Drains the remaining background work so the install finishes and the form moves on to its
    // last page.
    while (s.background.Next()) {
    }
    EXPECT_TRUE(s.registry.HasKey(kOruKey)) << "having remembered the mode";
    EXPECT_EQ(s.form.Paginas.ActivePageIndex(), 3);
    EXPECT_TRUE(s.form.btnAvancar.Focused()) << "Concluir";
}

TEST(PayloadCheck, ADamagedInstallerIsReportedAndNeverReachesTheInstall) {
    const struct {
        const char* when;
        bool installPressedFirst;
    } cases[] = {{"on the welcome page", false}, {"after Instalar!", true}};
    // Both orders must end the same way, so the failure is reported whether it arrives before or
    // after the user pressed Instalar!.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.when);
        Scenario fixture;
        fixture.Check(install::DamagedInstaller("o instalador do produto não confere com a sua soma de verificação"));
        if (c.installPressedFirst) fixture.PressInstall();
        ASSERT_TRUE(fixture.background.Next());
        ASSERT_EQ(fixture.messages.shown.size(), 1u);
        // The expected message is the fixed text, a blank line, then the check's own reason in
        // parentheses.
        EXPECT_EQ(fixture.messages.shown[0], std::wstring(kDamagedProgramMessage) +
                                                 L"\n\n(o instalador do produto não confere com a sua soma de "
                                                 L"verificação)");
        EXPECT_TRUE(fixture.form.Closed());
        EXPECT_EQ(fixture.ExitCode(), support::exit_codes::kDamagedProgram);
        // A tick after the form has closed must still not start the install.
        fixture.form.Timer2.Tick();
        EXPECT_EQ(fixture.installStep.runs, 0);
        EXPECT_FALSE(fixture.registry.HasKey(kOruKey)) << "nothing written";
    }
}

}  // namespace
}  // namespace oru::wizard
