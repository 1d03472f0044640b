#pragma once

#include <string>
#include <string_view>

namespace oru {

// A text that came from outside, made safe to show among the program's own
// lines: in double quotes, a quote and a backslash escaped, and every control
// character written out (\n, \r, \t, the others and the C1 ones as \xNN), so
// that it can neither end its line and forge the next, nor send a terminal an
// escape sequence.
inline std::wstring QuotedText(std::wstring_view text) {
    static constexpr wchar_t kHex[] = L"0123456789ABCDEF";
    std::wstring quoted = L"\"";
    for (const wchar_t c : text) {
        switch (c) {
            case L'"': quoted += L"\\\""; break;
            case L'\\': quoted += L"\\\\"; break;
            case L'\n': quoted += L"\\n"; break;
            case L'\r': quoted += L"\\r"; break;
            case L'\t': quoted += L"\\t"; break;
            default:
                if (c < 0x20 || (c >= 0x7F && c <= 0x9F)) {
                    quoted += {L'\\', L'x', kHex[(c >> 4) & 0xF], kHex[c & 0xF]};
                } else {
                    quoted += c;
                }
        }
    }
    return quoted + L'"';
}

}  // namespace oru
