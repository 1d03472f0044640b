/*
 * Exercises widget behaviour that forms depend on. Radio buttons sharing a parent clear each other
 * and fire OnClick only when they become checked. Page changes fire OnChange once per real change,
 * and a timer ticks only while enabled. Close consults OnCloseQuery, and aligned children are laid
 * out again whenever the parent's bounds change.
 */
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

    // Checking by code fires OnClick just as a click would, once per change into the checked
    // state.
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
    // Nothing is asserted for b here. The test is that a.Click() on a disabled a does not check
    // it.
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
    // With two pages the valid indexes are 0 and 1, so 2 throws rather than being clamped.
    EXPECT_THROW(pages.SetActivePageIndex(2), std::out_of_range);
}

TEST(Widgets, TimerFiresOnlyWhileEnabled) {
    // The Tick before SetEnabled(true) is ignored; only the second Tick counts.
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
    // The handler reads allow on each call, so the second Close sees the new value and succeeds.
    form.OnCloseQuery = [&](bool& canClose) { canClose = allow; };
    form.OnClosed = [&] { ++closed; };
    EXPECT_FALSE(form.Close());
    EXPECT_FALSE(form.Closed());
    allow = true;
    EXPECT_TRUE(form.Close());
    EXPECT_EQ(closed, 1);
}

TEST(Widgets, AlignedChildrenFollowTheirParentsSize) {
    Panel parent(L"p");
    parent.SetPadding({2, 2, 2, 2});
    Panel top(L"top"), bottom(L"bottom"), right1(L"r1"), right2(L"r2"), fill(L"fill"), fixed(L"fixed");
    for (Control* child : std::initializer_list<Control*>{&top, &bottom, &right1, &right2, &fill, &fixed}) {
        child->SetParent(parent);
    }
    // Sizes are set before SetAlign. An aligned child keeps its height for Top and Bottom, or its
    // width for Right, and takes the rest from the parent.
    top.SetBounds({0, 0, 1, 10});
    bottom.SetBounds({0, 0, 1, 20});
    // Margins are left, top, right, bottom, as the expected bounds show: bottom ends up 1 from the
    // left, 3 from the right and 4 above the bottom.
    bottom.SetMargins({1, 2, 3, 4});
    right1.SetBounds({0, 0, 30, 1});
    right1.SetMargins({5, 0, 5, 0});
    right2.SetBounds({0, 0, 40, 1});
    fixed.SetBounds({7, 8, 9, 10});
    fill.SetMargins({1, 1, 1, 1});
    top.SetAlign(Align::Top);
    bottom.SetAlign(Align::Bottom);
    right1.SetAlign(Align::Right);
    right2.SetAlign(Align::Right);
    fill.SetAlign(Align::Client);

    parent.SetBounds({0, 0, 200, 100});
    const auto expect = [](const Control& c, Rect r) {
        EXPECT_EQ(c.Bounds().left, r.left) << std::string(c.Name().begin(), c.Name().end());
        EXPECT_EQ(c.Bounds().top, r.top) << std::string(c.Name().begin(), c.Name().end());
        EXPECT_EQ(c.Bounds().width, r.width) << std::string(c.Name().begin(), c.Name().end());
        EXPECT_EQ(c.Bounds().height, r.height) << std::string(c.Name().begin(), c.Name().end());
    };
    // Padding 2 leaves a 196 by 96 area starting at (2, 2). top takes rows 2 to 12. bottom ends at
    // 98 - 4 = 94, so its top is 74. The Right children share rows 12 to 72, right1 against the
    // edge at 193 and right2 left of right1's margin. fill takes what is left, inside its 1-pixel
    // margins.
    expect(top, {2, 2, 196, 10});
    expect(bottom, {3, 74, 192, 20});
    expect(right1, {163, 12, 30, 60});
    expect(right2, {118, 12, 40, 60});
    expect(fill, {3, 13, 114, 58});
    expect(fixed, {7, 8, 9, 10});

    // Only the aligned children follow the larger parent; fixed keeps its designed bounds.
    parent.SetBounds({0, 0, 300, 150});
    expect(bottom, {3, 124, 292, 20});
    expect(right1, {263, 12, 30, 110});
    expect(fill, {3, 13, 214, 108});
    expect(fixed, {7, 8, 9, 10});
}

}  // namespace
}  // namespace oru::ui
