/*
 * Builds the short version name from a version string. It takes at most three runs of digits,
 * strips each run's leading zeros and joins the runs; when no digit is found, it falls back to the
 * designed version.
 */
#include "wizard/shown_version.h"

namespace oru::wizard {
namespace {

constexpr std::wstring_view kDesignedVersion = L"401";
constexpr int kNumbersShown = 3;

bool IsDigit(wchar_t c) {
    return c >= L'0' && c <= L'9';
}

}  // namespace

std::wstring ShownVersion(std::wstring_view installerVersion) {
    std::wstring shown;
    int numbers = 0;
    // For example, "v04.10": 'v' is skipped, "04" becomes "4", '.' is skipped and "10" stays,
    // giving "410".
    for (std::size_t at = 0; at < installerVersion.size() && numbers < kNumbersShown;) {
        if (!IsDigit(installerVersion[at])) {
            ++at;
            continue;
        }
        std::size_t end = at;
        while (end < installerVersion.size() && IsDigit(installerVersion[end])) ++end;
        // "01" is the number 1; "0" and "00" are 0.
        while (at + 1 < end && installerVersion[at] == L'0') ++at;
        shown.append(installerVersion.substr(at, end - at));
        ++numbers;
        at = end;
    }
    // A string with no digits gives the designed value, not an empty one.
    return numbers == 0 ? std::wstring(kDesignedVersion) : shown;
}

}  // namespace oru::wizard
