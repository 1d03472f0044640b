#include "ui/controls.h"
#include "ui/form.h"
#include "ui/page_control.h"
#include <gtest/gtest.h>

namespace oru::ui {
namespace {

TEST(Widgets, RadioCheckedByCodeClearsItsPartnerAndRunsItsHandler) {
    Form form(L"f");
    RadioButton a(L"a");
    RadioButton b(L"b");
    CheckBox other(L"c");
    a.SetParent(form);
    b.SetParent(form);
    other.SetParent(form);
    other.SetChecked(true);
    int aClicks = 0;
    int bClicks = 0;
    a.OnClick = [&] { ++aClicks; };
    b.OnClick = [&] { ++bClicks; };

    a.SetChecked(true);
    EXPECT_TRUE(a.Checked());
    EXPECT_EQ(aClicks, 1);
    b.SetChecked(true);
    EXPECT_FALSE(a.Checked());
    EXPECT_EQ(bClicks, 1);
    EXPECT_EQ(aClicks, 1) << "clearing fires nothing";
    EXPECT_TRUE(other.Checked()) << "check boxes are no partners";
    b.SetChecked(true);
    EXPECT_EQ(bClicks, 1) << "checking a checked button fires nothing";
    b.SetEnabled(false);
    b.Click();
    a.SetEnabled(false);
    a.Click();
    EXPECT_FALSE(a.Checked()) << "a disabled button ignores the user";
}

TEST(Widgets, PageChangesFireOnChangeHoweverCaused) {
    PageControl pages(L"p");
    TabSheet one(L"1");
    TabSheet two(L"2");
    pages.AddPage(one);
    pages.AddPage(two);
    int changes = 0;
    pages.OnChange = [&] { ++changes; };
    pages.SetActivePageIndex(1);
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(two.Visible());
    EXPECT_FALSE(one.Visible());
    pages.SetActivePageIndex(1);
    EXPECT_EQ(changes, 1);
    EXPECT_THROW(pages.SetActivePageIndex(2), std::out_of_range);
}

TEST(Widgets, TimerFiresOnlyWhileEnabled) {
    Timer timer(false, 100);
    int ticks = 0;
    timer.OnTimer = [&] { ++ticks; };
    timer.Tick();
    timer.SetEnabled(true);
    timer.Tick();
    EXPECT_EQ(ticks, 1);
}

TEST(Widgets, CloseAsksTheCloseQuery) {
    Form form(L"f");
    bool allow = false;
    int closed = 0;
    form.OnCloseQuery = [&](bool& canClose) { canClose = allow; };
    form.OnClosed = [&] { ++closed; };
    EXPECT_FALSE(form.Close());
    EXPECT_FALSE(form.Closed());
    allow = true;
    EXPECT_TRUE(form.Close());
    EXPECT_EQ(closed, 1);
}

}  // namespace
}  // namespace oru::ui
