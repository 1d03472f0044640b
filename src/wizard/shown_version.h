#pragma once

#include <string>
#include <string_view>

namespace oru::wizard {

// The carried installer's version as the welcome page and the terms name
// it, in the design's own form: the numbers of the version it states, the
// first three at most, written together without their leading zeros
// ("4.0.1" is "401", "4.1.0.0" is "410", "10.2.3" is "1023"). An installer
// that states no version, or one without a number in it, is named as the
// design names it: "401".
std::wstring ShownVersion(std::wstring_view installerVersion);

}  // namespace oru::wizard
