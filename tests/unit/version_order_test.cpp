/*
 * Table test of InstalledAgainstCarried, which compares the installed version with the carried one
 * from the installed side's view. Fields are compared as integers, so "4.0.9" is older than
 * "4.0.10". Missing trailing fields count as zero, and leading zeros don't matter. Any other shape
 * on either side gives NotComparable, including a blank or trailing dot, a leading space, a
 * letter, or a ten-digit field. An absent or empty installed version gives NoneInstalled.
 */
#include "install/version_order.h"

#include <gtest/gtest.h>

namespace oru::install {
namespace {

TEST(VersionOrder, InstalledAgainstCarried) {
    const struct {
        std::optional<std::wstring_view> installed;
        std::wstring_view carried;
        VersionOrder order;
    } cases[] = {
        // equal
        {L"4.0.1", L"4.0.1", VersionOrder::Same},
        {L"4.1", L"4.1.0.0", VersionOrder::Same},
        {L"04.1", L"4.01", VersionOrder::Same},
        // newer installed
        {L"4.1.0", L"4.0.9", VersionOrder::Newer},
        {L"10.0", L"9.9.9", VersionOrder::Newer},
        {L"4.0.1.1", L"4.0.1", VersionOrder::Newer},
        {L"5", L"4.9", VersionOrder::Newer},
        // older installed
        {L"4.0.1", L"4.1", VersionOrder::Older},
        {L"4.0.9", L"4.0.10", VersionOrder::Older},
        {L"4.0", L"4.0.0.1", VersionOrder::Older},
        // not dotted numbers, on either side
        {L"4.0.1-beta", L"4.0.1", VersionOrder::NotComparable},
        {L"v4", L"4.0.1", VersionOrder::NotComparable},
        {L"4..1", L"4.0.1", VersionOrder::NotComparable},
        {L"4.1.", L"4.0.1", VersionOrder::NotComparable},
        {L".4", L"4.0.1", VersionOrder::NotComparable},
        {L" 4.1", L"4.0.1", VersionOrder::NotComparable},
        {L"4.1234567890", L"4.0.1", VersionOrder::NotComparable},
        {L"5.0", L"", VersionOrder::NotComparable},
        {L"5.0", L"quatro", VersionOrder::NotComparable},
        // nothing installed
        {std::nullopt, L"4.0.1", VersionOrder::NoneInstalled},
        {L"", L"4.0.1", VersionOrder::NoneInstalled},
    };
    for (const auto& c : cases) {
        // A missing installed version is printed as "(none)" so that failures stay readable.
        EXPECT_EQ(InstalledAgainstCarried(c.installed, c.carried), c.order)
            << testing::PrintToString(std::wstring(c.installed.value_or(L"(none)"))) << " against "
            << testing::PrintToString(std::wstring(c.carried));
    }
}

}  // namespace
}  // namespace oru::install
