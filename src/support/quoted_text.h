#pragma once

#include <cstdio>
#include <string>
#include <string_view>

// Text from outside (a command line, a folder, a line relayed by another
// process, a record's description) shown among the program's own lines, in
// the log or in oru-pack's output: it must not end a line, start a forged
// one, or reach a terminal as an escape sequence.
namespace oru::support {
namespace quoted_text_detail {

// Characters that end a line or that some viewer may take as doing so, and
// those no reader can see: C0 and C1 controls, DEL, the Unicode line and
// paragraph separators, and halves of a character.
inline bool NeedsEscape(wchar_t c) {
    return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x2028 || c == 0x2029 || (c >= 0xD800 && c <= 0xDFFF);
}

inline void AppendEscaped(std::wstring& out, std::wstring_view text, bool inQuotes) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const wchar_t c = text[i];
        // A whole surrogate pair is one character and stays as it is.
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            out += c;
            out += text[++i];
            continue;
        }
        // A quote is written as \x22, not \": cmd and PowerShell take no
        // backslash as an escape, and a log named .bat would then run what
        // follows it. So the only quotes in a line are the pairs around values.
        // A percent sign likewise: in a .bat, %VAR:x="% becomes a quote
        // before the quotes are read.
        if (inQuotes && (c == L'"' || c == L'%')) {
            out += c == L'"' ? L"\\x22" : L"\\x25";
            continue;
        }
        if (inQuotes && c == L'\\') {
            out += L"\\\\";
            continue;
        }
        if (!NeedsEscape(c)) {
            out += c;
            continue;
        }
        switch (c) {
            case L'\r':
                out += L"\\r";
                break;
            case L'\n':
                out += L"\\n";
                break;
            case L'\t':
                out += L"\\t";
                break;
            default: {
                wchar_t code[8];
                std::swprintf(code, 8, c <= 0xFF ? L"\\x%02X" : L"\\u%04X", static_cast<unsigned>(c));
                out += code;
            }
        }
    }
}

}  // namespace quoted_text_detail

// A value among the program's own text: quoted, with a backslash inside it doubled, a quote
// and a percent sign written as \x22 and \x25, and every control character
// written as \r, \n, \t or \xNN (\uNNNN past 0xFF), so that where the value
// ends is never in doubt, not even to cmd reading the log as a .bat.
inline std::wstring QuotedText(std::wstring_view value) {
    std::wstring out = L"\"";
    quoted_text_detail::AppendEscaped(out, value, true);
    return out + L'"';
}

// A whole line as the log writes it: control characters escaped as in
// QuotedText, the rest as it is. What the writer applies to every line, the
// ones relayed from another process included.
inline std::wstring EscapedLine(std::wstring_view line) {
    std::wstring out;
    quoted_text_detail::AppendEscaped(out, line, false);
    return out;
}

}  // namespace oru::support
