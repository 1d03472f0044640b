// The wizard as drawn at the designed font: every text fits, so fitting the
// texts must leave every control exactly where the layout puts it.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <vector>

#include "ui/text_fit.h"
#include "wizard_fixture.h"

namespace oru::wizard::test {
namespace {

// Captions as short as can be, on lines 15 pixels high: the designed font's.
class DesignedFontText final : public ui::TextMeasure {
public:
    ui::TextSize Measure(const ui::Control&, std::optional<int>) const override { return {1, 15}; }
};

struct Placed {
    const ui::Control* control;
    std::array<int, 4> bounds;
};

std::vector<Placed> Everything(const ui::Control& root) {
    std::vector<Placed> placed;
    std::function<void(const ui::Control&)> visit = [&](const ui::Control& control) {
        const ui::Rect& b = control.Bounds();
        placed.push_back({&control, {b.left, b.top, b.width, b.height}});
        for (const ui::Control* child : control.Children()) visit(*child);
    };
    visit(root);
    return placed;
}

TEST(WizardLayout, TextsThatFitLeaveEveryControlWhereItWasDesigned) {
    FakeServices services;
    TFrmPri form{services.Services()};
    const std::vector<Placed> designed = Everything(form);
    ui::FitTexts(form, DesignedFontText());
    for (const Placed& p : designed) {
        const ui::Rect& b = p.control->Bounds();
        EXPECT_EQ((std::array{b.left, b.top, b.width, b.height}), p.bounds) << p.control->Name();
    }
}

}  // namespace
}  // namespace oru::wizard::test
