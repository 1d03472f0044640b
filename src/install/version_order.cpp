/*
 * Compares the installed version text with the carried one by parsing each into dotted unsigned
 * numbers and comparing them position by position.
 */
#include "install/version_order.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace oru::install {
namespace {

// More digits than this could overflow; no version has them.
constexpr std::size_t kMaxDigits = 9;

std::optional<std::vector<std::uint32_t>> Numbers(std::wstring_view text) {
    std::vector<std::uint32_t> numbers;
    std::size_t at = 0;
    while (true) {
        std::size_t end = at;
        std::uint32_t number = 0;
        while (end < text.size() && text[end] >= L'0' && text[end] <= L'9') {
            // With at most nine digits the value stays below 10^9, inside 32 bits; longer runs may
            // wrap here, but the check after the loop rejects them.
            number = number * 10 + static_cast<std::uint32_t>(text[end] - L'0');
            ++end;
        }
        // Catches an empty number: a leading or trailing dot, two dots in a row as in "4..1", or
        // empty text.
        if (end == at || end - at > kMaxDigits) return std::nullopt;
        numbers.push_back(number);
        if (end == text.size()) return numbers;
        if (text[end] != L'.') return std::nullopt;
        at = end + 1;
    }
}

}  // namespace

VersionOrder InstalledAgainstCarried(const std::optional<std::wstring_view>& installed, std::wstring_view carried) {
    if (!installed || installed->empty()) return VersionOrder::NoneInstalled;
    const auto there = Numbers(*installed);
    const auto here = Numbers(carried);
    if (!there || !here) return VersionOrder::NotComparable;
    for (std::size_t i = 0; i < std::max(there->size(), here->size()); ++i) {
        const std::uint32_t a = i < there->size() ? (*there)[i] : 0;
        const std::uint32_t b = i < here->size() ? (*here)[i] : 0;
        if (a != b) return a > b ? VersionOrder::Newer : VersionOrder::Older;
    }
    return VersionOrder::Same;
}

}  // namespace oru::install
