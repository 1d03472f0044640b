/*
 * Checks how designed colours become shown ones: ChooseColor keeps a designed colour beside the
 * system colour that replaces it under high contrast, BackgroundOf takes the nearest designed
 * background up the parents except for edits, and TextColorOf takes the font's colour, with links
 * falling back to the hot-track colour. The last two tests walk whole wizard forms and require
 * that high contrast leaves no fixed colour anywhere.
 */
#include "ui/shown_colors.h"

#include <gtest/gtest.h>

#include <functional>

#include "ui/controls.h"
#include "wizard/frm_progress.h"
#include "wizard_fixture.h"

namespace oru::ui {
namespace {

constexpr std::uint32_t kGrey = 0x4F4F4F;

// A designed colour shown as it is, with the system colour that replaces it under high contrast.
ShownColor Fixed(std::uint32_t rgb, SystemColor themes) {
    return {rgb, themes};
}
ShownColor Theme(SystemColor color) {
    return {std::nullopt, color};
}

TEST(ShownColors, TheDesignedColourUnlessHighContrastOrNoneDesigned) {
    EXPECT_EQ(ChooseColor(kGrey, SystemColor::WindowText, false), Fixed(kGrey, SystemColor::WindowText));
    EXPECT_EQ(ChooseColor(kGrey, SystemColor::WindowText, true), Theme(SystemColor::WindowText));
    // kSystemColor stands for no designed colour, so the system colour is used either way.
    EXPECT_EQ(ChooseColor(kSystemColor, SystemColor::Window, false), Theme(SystemColor::Window));
    EXPECT_EQ(ChooseColor(kSystemColor, SystemColor::Window, true), Theme(SystemColor::Window));
}

TEST(ShownColors, BackgroundIsTheNearestDesignedOneUpTheParents) {
    Panel band(L"band");
    Label label(L"label");
    label.SetParent(band);
    // Nothing designed up the chain gives ButtonFace, yet once any colour is designed the fallback
    // becomes Window.
    EXPECT_EQ(BackgroundOf(label, false), Theme(SystemColor::ButtonFace));
    band.SetColor(0xFFFFFF);
    EXPECT_EQ(BackgroundOf(label, false), Fixed(0xFFFFFF, SystemColor::Window));
    EXPECT_EQ(BackgroundOf(label, true), Theme(SystemColor::Window));
    label.SetColor(0x123456);
    EXPECT_EQ(BackgroundOf(label, false), Fixed(0x123456, SystemColor::Window));
}

TEST(ShownColors, AnEditShowsItsOwnColourOrTheWindowsNotItsParents) {
    Panel band(L"band");
    band.SetColor(0xFFFFFF);
    Edit edit(L"edit");
    edit.SetParent(band);
    // Unlike the label, an edit ignores the band's white.
    EXPECT_EQ(BackgroundOf(edit, false), Theme(SystemColor::Window));
    edit.SetColor(0xEEEEEE);
    EXPECT_EQ(BackgroundOf(edit, false), Fixed(0xEEEEEE, SystemColor::Window));
    EXPECT_EQ(BackgroundOf(edit, true), Theme(SystemColor::Window));
}

TEST(ShownColors, TextColoursGiveWayToTheThemeAndALinkToItsHotTrackColour) {
    Label label(L"label");
    EXPECT_EQ(TextColorOf(label, false), std::nullopt) << "the system's own drawing decides";
    EXPECT_EQ(TextColorOf(label, true), Theme(SystemColor::WindowText))
        << "not the drawing's default, which a dark theme's background would hide";
    label.SetFont({L"Segoe UI", 11, false, false, kGrey});
    EXPECT_EQ(TextColorOf(label, false), Fixed(kGrey, SystemColor::WindowText));
    EXPECT_EQ(TextColorOf(label, true), Theme(SystemColor::WindowText));

    LinkLabel link(L"link");
    link.SetFont({L"Segoe UI", 13, false, true, kGrey});
    // A link keeps HotLight as its fallback even while its designed colour is shown.
    EXPECT_EQ(TextColorOf(link, false), Fixed(kGrey, SystemColor::HotLight));
    EXPECT_EQ(TextColorOf(link, true), Theme(SystemColor::HotLight));
}

// Visits depth first, each control before its children.
void ForEachControl(Control& control, const std::function<void(Control&)>& visit) {
    visit(control);
    for (Control* child : control.Children()) ForEachControl(*child, visit);
}

// Every control of the form keeps no fixed colour under high contrast, and
// the designed ones show without it.
void ExpectNoFixedColourUnderHighContrast(Control& form) {
    int designed = 0;
    ForEachControl(form, [&](Control& control) {
        SCOPED_TRACE(std::string(control.Name().begin(), control.Name().end()));
        EXPECT_FALSE(BackgroundOf(control, true).fixed.has_value());
        const auto text = TextColorOf(control, true);
        // ASSERT returns only from this lambda, so a failure skips the rest of this control's
        // checks while the walk goes on.
        ASSERT_TRUE(text.has_value());
        EXPECT_FALSE(text->fixed.has_value());
        // Counts controls with a designed colour, so a form with none fails below instead of
        // passing without testing anything.
        if (BackgroundOf(control, false).fixed || TextColorOf(control, false)) ++designed;
    });
    EXPECT_GT(designed, 0);
}

TEST(ShownColors, NoDesignedColourOfTheWizardSurvivesHighContrast) {
    wizard::test::FakeServices services;
    wizard::TFrmPri form(services.Services());
    ExpectNoFixedColourUnderHighContrast(form);
    EXPECT_EQ(BackgroundOf(form.Label9, false), Fixed(0xFFFFFF, SystemColor::Window)) << "the header band";
    EXPECT_EQ(TextColorOf(form.btnCancelar, false), Fixed(kGrey, SystemColor::HotLight));
    EXPECT_EQ(TextColorOf(form.cbConcordo, false), Fixed(0x000080, SystemColor::WindowText));
}

TEST(ShownColors, NoDesignedColourOfTheProgressWindowSurvivesHighContrast) {
    wizard::TFrmProgress form;
    ExpectNoFixedColourUnderHighContrast(form);
    EXPECT_EQ(TextColorOf(form.lbFase, false), Fixed(kGrey, SystemColor::WindowText));
}

}  // namespace
}  // namespace oru::ui
