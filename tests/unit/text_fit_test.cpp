/*
 * Checks how fitting captions changes a form's layout, using FixedWidthText so every width and
 * height below can be worked out by hand. A caption that already fits leaves its control alone.
 * Otherwise the control first grows to the right, as far as the parent's edge or a neighbour on
 * its own rows allows. If that is not enough, it turns on word wrap and grows taller, and every
 * control lower down moves by the same amount. Layout puts captioned controls on a 200 by 150
 * form, and Fit runs FitTexts over the whole form.
 */
#include "ui/text_fit.h"

#include <gtest/gtest.h>

#include <array>
#include <sstream>
#include <string>

#include "ui/controls.h"
#include "ui/form.h"

namespace oru::ui {
namespace {

// Every character 7 pixels wide, lines 15 high, a check mark 20 wide;
// wrapping breaks between words.
class FixedWidthText final : public TextMeasure {
public:
    // With no wrap width, the caption is measured as one line. With one, words are packed
    // greedily: a word starts a new line when the mark, the line so far, a 7-pixel space and the
    // word together would pass the width. The returned width is the widest line plus the mark, not
    // the wrap width. For example, "duas linhas de texto" at 100 packs into lines of 98 and 35
    // pixels, giving {98, 30}.
    TextSize Measure(const Control& control, std::optional<int> wrapWidth) const override {
        const bool marked = control.Kind() == ControlKind::CheckBox || control.Kind() == ControlKind::RadioButton;
        const int mark = marked ? 20 : 0;
        const int whole = mark + 7 * static_cast<int>(control.Caption().size());
        if (!wrapWidth) return {whole, 15};
        int lines = 1;
        int widest = 0;
        int line = 0;
        std::wistringstream words(control.Caption());
        for (std::wstring word; words >> word;) {
            const int width = 7 * static_cast<int>(word.size());
            // The line > 0 test keeps a first word wider than the limit on its own line, instead
            // of opening an empty line in front of it.
            if (line > 0 && mark + line + 7 + width > *wrapWidth) {
                ++lines;
                line = 0;
            }
            line += (line > 0 ? 7 : 0) + width;
            widest = std::max(widest, mark + line);
        }
        return {widest, 15 * lines};
    }
};

struct Layout {
    Form form{L"f"};
    Layout() { form.SetBounds({0, 0, 200, 150}); }
    template <typename T>
    T& Add(T& control, Rect bounds, std::wstring caption) {
        control.SetParent(form);
        control.SetBounds(bounds);
        control.SetCaption(std::move(caption));
        return control;
    }
    void Fit() { FitTexts(form, FixedWidthText()); }
};

TEST(TextFit, TextsThatFitKeepTheirDesignedBounds) {
    Layout layout;
    Label label(L"label");
    RadioButton radio(L"radio");
    Label wrapped(L"wrapped");
    Label heading(L"heading");
    Label closeBelow(L"closeBelow");
    layout.Add(label, {10, 10, 100, 15}, L"Curto");
    layout.Add(radio, {10, 30, 100, 17}, L"Rede");
    // Wrapped at 100, this caption makes exactly two 15-pixel lines, matching its designed height
    // of 30.
    layout.Add(wrapped, {10, 50, 100, 30}, L"duas linhas de texto");
    wrapped.SetWordWrap(true);
    // As the wizard's header bands are drawn: a line of text, and the next
    // one set closer below it than the gap a grown text leaves.
    layout.Add(heading, {10, 90, 100, 15}, L"Onde");
    // closeBelow starts at 108, only 3 pixels under heading's bottom at 105. It stays put because
    // heading's 28-pixel caption fits, so heading never grows.
    layout.Add(closeBelow, {20, 108, 150, 28}, L"Escolha a pasta");
    closeBelow.SetWordWrap(true);
    const struct {
        const Control& control;
        Rect designed;
    } expected[] = {
        {label, label.Bounds()},     {radio, radio.Bounds()},           {wrapped, wrapped.Bounds()},
        {heading, heading.Bounds()}, {closeBelow, closeBelow.Bounds()},
    };
    layout.Fit();
    for (const auto& e : expected) {
        const Rect& bounds = e.control.Bounds();
        EXPECT_EQ((std::array{bounds.left, bounds.top, bounds.width, bounds.height}),
                  (std::array{e.designed.left, e.designed.top, e.designed.width, e.designed.height}))
            << e.control.Name();
    }
    EXPECT_FALSE(label.WordWrap());
}

TEST(TextFit, AControlGrowsToTheRightAsFarAsItsParentAndNeighboursAllow) {
    struct Case {
        const char* what;
        Rect neighbour;
        int expectedWidth;
        bool wraps;
    };
    // First case: 20 + 7 * 21 = 167 pixels, ending at 177, inside the form's 200. Second case: the
    // neighbour at 140 shares the box's rows, so the box stops at width 124, 6 pixels short of it,
    // and wraps. Third case: the neighbour starts at row 40, below the box's rows 10 to 27, so it
    // sets no limit.
    const Case cases[] = {
        {"room up to the parent's edge", {10, 100, 20, 20}, 167, false},
        {"a neighbour on the same line stops it", {140, 5, 40, 20}, 124, true},
        {"a neighbour on another line does not", {140, 40, 40, 20}, 167, false},
    };
    for (const Case& c : cases) {
        Layout layout;
        CheckBox box(L"box");
        Button neighbour(L"n", Button::Style::Push);
        layout.Add(box, {10, 10, 100, 17}, L"vinte caracteres aqui");
        layout.Add(neighbour, c.neighbour, L"ok");
        layout.Fit();
        EXPECT_EQ(box.Bounds().width, c.expectedWidth) << c.what;
        EXPECT_EQ(box.WordWrap(), c.wraps) << c.what;
    }
}

TEST(TextFit, ATextWithNoRoomToTheRightWrapsAndWhatLiesBelowMovesDown) {
    Layout layout;
    Label above(L"above");
    Label title(L"title");
    Label below(L"below");
    RadioButton further(L"further");
    Button aside(L"aside", Button::Style::Push);
    layout.Add(above, {0, 0, 60, 15}, L"a");
    // 19 characters need 133 pixels, but the title already ends at the form's right edge. Wrapped
    // at 100, the words pack into lines of 98 and 28 pixels, so the height becomes 30.
    layout.Add(title, {100, 10, 100, 15}, L"aaaa bbbb cccc dddd");
    layout.Add(below, {100, 30, 100, 15}, L"b");
    layout.Add(further, {100, 60, 100, 17}, L"c");
    layout.Add(aside, {0, 70, 60, 20}, L"d");
    layout.Fit();
    EXPECT_TRUE(title.WordWrap());
    EXPECT_EQ(title.Bounds().height, 30) << "two lines";
    // below moves from 30 to 46, a shift of 16. further and aside shift by the same 16, even
    // though aside lies left of the title, while above stays where it is.
    EXPECT_EQ(below.Bounds().top, 10 + 30 + 6) << "just below the wrapped text";
    EXPECT_EQ(further.Bounds().top, 60 + 16) << "everything lower keeps its distance";
    EXPECT_EQ(aside.Bounds().top, 70 + 16);
    EXPECT_EQ(above.Bounds().top, 0);
}

TEST(TextFit, OnlyTheTextPushesNotBoundsDesignedToOverlap) {
    Layout layout;
    Label heading(L"heading");
    Label body(L"body");
    // The body's designed top of 55 lies inside the heading's designed box, which spans 22 to 70.
    // Only the height of the heading's text decides whether the body moves.
    layout.Add(heading, {10, 22, 150, 48}, L"Instalado!");
    heading.SetWordWrap(true);
    layout.Add(body, {10, 55, 150, 40}, L"texto");
    layout.Fit();
    EXPECT_EQ(body.Bounds().top, 55);

    // Packed into 150 pixels, this makes lines of 140 and 77: height 30, ending at 52, still above
    // 55.
    heading.SetCaption(L"Instalacao concluida com sucesso");
    layout.Fit();
    EXPECT_EQ(body.Bounds().top, 55) << "two lines end above the body";

    // This makes three lines of 91, 126 and 119 pixels: height 45, ending at 67, past 55. So the
    // body moves to 67 + 6 = 73.
    heading.SetCaption(L"Instalacao do programa concluida com sucesso agora");
    layout.Fit();
    EXPECT_EQ(body.Bounds().top, 22 + 45 + 6) << "the third line reaches into the body and pushes it";
}

TEST(TextFit, ADockedCheckBoxThatWrapsTakesItsRoomFromTheFill) {
    Layout layout;
    Memo memo(L"memo");
    CheckBox agree(L"agree");
    // With its 20-pixel mark, the caption packs into lines of 175 and 133 pixels: two lines,
    // height 30. The bottom-docked box therefore sits at 120, and the client-aligned memo shrinks
    // to 120.
    layout.Add(agree, {0, 0, 200, 17}, L"concordo com os termos de servico do programa");
    agree.SetAlign(Align::Bottom);
    memo.SetParent(layout.form);
    memo.SetAlign(Align::Client);
    layout.Fit();
    EXPECT_TRUE(agree.WordWrap());
    EXPECT_EQ(agree.Bounds().height, 30);
    EXPECT_EQ(agree.Bounds().top, 150 - 30);
    EXPECT_EQ(memo.Bounds().height, 150 - 30);
}

}  // namespace
}  // namespace oru::ui
