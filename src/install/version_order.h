#pragma once

#include <optional>
#include <string_view>

namespace oru::install {

// How the product's installed version stands to the carried installer's.
enum class VersionOrder {
    NoneInstalled,  // no version is installed, or it could not be read
    NotComparable,  // one of the two is not dotted numbers
    Older,
    Same,
    Newer,
};

// Compares dotted numbers ("4.1", "4.1.0.12") number by number, a missing
// one counting as 0, so that "4.1" is the same as "4.1.0". A text that is
// anything else (empty, a letter, "4..1", a number too large) is not
// compared: a version that cannot be read is no reason to refuse.
VersionOrder InstalledAgainstCarried(const std::optional<std::wstring_view>& installed, std::wstring_view carried);

}  // namespace oru::install
