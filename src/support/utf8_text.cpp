/*
 * Converts between UTF-8 and wchar_t text, using surrogate pairs where wchar_t has 16 bits and
 * whole code points where it has 32. Neither direction throws: each malformed byte, lone surrogate
 * or out-of-range code becomes U+FFFD.
 */
#include "support/utf8_text.h"

#include <cstdint>

namespace oru::support {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Example with 16-bit wchar_t: 0x1F600 minus 0x10000 is 0xF600, which splits into 0xD800+0x3D =
// 0xD83D and 0xDC00+0x200 = 0xDE00.
void AppendWide(std::wstring& out, char32_t code) {
    if constexpr (sizeof(wchar_t) == 2) {
        if (code >= 0x10000) {
            code -= 0x10000;
            out.push_back(static_cast<wchar_t>(0xD800 + (code >> 10)));
            out.push_back(static_cast<wchar_t>(0xDC00 + (code & 0x3FF)));
            return;
        }
    }
    out.push_back(static_cast<wchar_t>(code));
}

void AppendUtf8(std::string& out, char32_t code) {
    if (code < 0x80) {
        out.push_back(static_cast<char>(code));
    } else if (code < 0x800) {
        out.push_back(static_cast<char>(0xC0 | code >> 6));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else if (code < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | code >> 12));
        out.push_back(static_cast<char>(0x80 | (code >> 6 & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | code >> 18));
        out.push_back(static_cast<char>(0x80 | (code >> 12 & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (code >> 6 & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    }
}

}  // namespace

std::wstring Utf8ToWide(std::string_view utf8) {
    std::wstring out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        // The lead byte gives the sequence length. Continuation bytes and the overlong leads 0xC0
        // and 0xC1 get 0, which marks them invalid.
        const std::size_t length = lead < 0x80                   ? 1
                                   : lead >= 0xF0 && lead < 0xF5 ? 4
                                   : lead >= 0xE0                ? 3
                                   : lead >= 0xC2                ? 2
                                                                 : 0;
        char32_t code = length == 1 ? lead : length == 2 ? lead & 0x1F : length == 3 ? lead & 0x0F : lead & 0x07;
        bool valid = length != 0 && i + length <= utf8.size();
        for (std::size_t k = 1; valid && k < length; ++k) {
            const auto next = static_cast<unsigned char>(utf8[i + k]);
            valid = (next & 0xC0) == 0x80;
            code = code << 6 | (next & 0x3F);
        }
        const char32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
        // Rejects overlong forms (E0 80 80 decodes to 0, below 0x800), codes past 0x10FFFF and
        // surrogate codes.
        valid = valid && code >= smallest[length] && code <= 0x10FFFF && (code < 0xD800 || code > 0xDFFF);
        AppendWide(out, valid ? code : kReplacement);
        // A bad sequence consumes only its first byte, so the rest is decoded afresh. Example: E2
        // 82 41 gives U+FFFD, U+FFFD, then 'A'.
        i += valid ? length : 1;
    }
    return out;
}

std::string WideToUtf8(std::wstring_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        auto code = static_cast<char32_t>(text[i]);
        if constexpr (sizeof(wchar_t) == 2) {
            code &= 0xFFFF;
            // A high surrogate directly followed by a low one is joined into one code point.
            if (code >= 0xD800 && code < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
                text[i + 1] < 0xE000) {
                code = 0x10000 + ((code - 0xD800) << 10) + (static_cast<char32_t>(text[++i]) - 0xDC00);
            }
        }
        // Only a lone surrogate or an out-of-range code reaches this point as invalid, and it
        // becomes U+FFFD.
        if ((code >= 0xD800 && code < 0xE000) || code > 0x10FFFF) code = kReplacement;
        AppendUtf8(out, code);
    }
    return out;
}

}  // namespace oru::support
