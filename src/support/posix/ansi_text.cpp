/*
 * Converts between wide text and Windows-1252 without asking the system. Bytes below 0x80 and from
 * 0xA0 up map to the same code point, and bytes 0x80 to 0x9F go through the table. Reading bytes
 * never fails; writing text throws at the first character that has no byte.
 */
#include <array>
#include <cstdint>
#include <cstdio>
#include <string>

#include "support/ansi_text.h"

namespace oru::support {
namespace {

// 0x80-0x9F; the five unassigned bytes map to the C1 control of the same
// value, as Windows maps them.
constexpr std::array<char16_t, 32> kHighControls = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                                    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                                    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                                    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

char ToCp1252(wchar_t c) {
    const auto code = static_cast<std::uint32_t>(c);
    // Example: L'é' (0xE9) becomes byte 0xE9; a code found at table index i becomes byte 0x80 + i.
    if (code < 0x80 || (code >= 0xA0 && code <= 0xFF)) return static_cast<char>(code);
    for (std::size_t i = 0; i < kHighControls.size(); ++i) {
        if (kHighControls[i] == code) return static_cast<char>(0x80 + i);
    }
    char codePoint[16];
    std::snprintf(codePoint, sizeof codePoint, "U+%04X", static_cast<unsigned>(code));
    throw UnrepresentableTextError(std::string("Text cannot be written in the ANSI code page (Windows-1252): ") +
                                   codePoint);
}

}  // namespace

std::wstring AnsiToWide(std::string_view ansi) {
    std::wstring text;
    text.reserve(ansi.size());
    for (const char byte : ansi) {
        const auto b = static_cast<unsigned char>(byte);
        text.push_back(static_cast<wchar_t>(b >= 0x80 && b < 0xA0 ? kHighControls[b - 0x80] : b));
    }
    return text;
}

std::string WideToAnsi(std::wstring_view text) {
    std::string ansi;
    ansi.reserve(text.size());
    // The first unrepresentable character throws, so no partial string is ever returned.
    for (const wchar_t c : text) ansi.push_back(ToCp1252(c));
    return ansi;
}

}  // namespace oru::support
