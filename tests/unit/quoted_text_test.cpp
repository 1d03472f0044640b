#include "support/quoted_text.h"

#include "support/utf8_text.h"
#include <gtest/gtest.h>

namespace oru::support {
namespace {

TEST(QuotedText, ValuesAreQuotedAndEscaped) {
    const struct {
        const char* name;
        std::wstring value;
        std::wstring logged;
    } cases[] = {
        {"a plain path", L"C:\\Oru Teste", L"\"C:\\\\Oru Teste\""},
        {"empty", L"", L"\"\""},
        {"a .bat-like injection stays one value", L"& echo PWNED>C:\\pwned.txt & rem /bogus",
         L"\"& echo PWNED>C:\\\\pwned.txt & rem /bogus\""},
        {"CR/LF cannot start a forged line", L"/x\r\n2026-12-13 05:55:48.047 [4] Outcome: installed",
         L"\"/x\\r\\n2026-12-13 05:55:48.047 [4] Outcome: installed\""},
        // Read as a .bat, cmd takes no backslash as an escape: a \" would end
        // the value there and run what follows.
        {"a quote cannot end the value early", L"a\" b", L"\"a\\x22 b\""},
        {"a quote then a command", L"x\" & echo PWNED>C:\\pwned.txt & rem \"",
         L"\"x\\x22 & echo PWNED>C:\\\\pwned.txt & rem \\x22\""},
        {"a percent sign cannot make a quote in a .bat", L"%ComSpec:C=\"% & echo PWNED",
         L"\"\\x25ComSpec:C=\\x22\\x25 & echo PWNED\""},
        {"the escapes themselves stay apart", L"\\x22", L"\"\\\\x22\""},
        {"a trailing backslash cannot escape the closing quote", L"C:\\Oru\\", L"\"C:\\\\Oru\\\\\""},
        {"tab, NUL, escape and DEL", std::wstring(L"a\tb\0c\x1B[2Jd\x7F", 11), L"\"a\\tb\\x00c\\x1B[2Jd\\x7F\""},
        {"C1 controls (NEL)", L"a\x85z", L"\"a\\x85z\""},
        {"Unicode line and paragraph separators", L"a\x2028z\x2029", L"\"a\\u2028z\\u2029\""},
        {"a lone half of a character", L"a\xD800z\xDC00", L"\"a\\uD800z\\uDC00\""},
        {"accents and a whole character beyond 16 bits stay", L"Instalação \xD83D\xDE00",
         L"\"Instalação \xD83D\xDE00\""},
    };
    for (const auto& c : cases) {
        const std::wstring logged = QuotedText(c.value);
        // The case name is printed with the UTF-8 form of the result, so a mismatch shows readable
        // text.
        EXPECT_EQ(logged, c.logged) << c.name << ": " << WideToUtf8(logged);
        // Whatever the value, the line it is in stays one line, and its only
        // quotes are the two around it.
        EXPECT_EQ(logged.find_first_of(L"\r\n\x85\x2028\x2029"), std::wstring::npos) << c.name;
        // A search for a quote or a percent sign starting at index 1 must land on the closing
        // quote, the last character, so neither appears inside.
        EXPECT_EQ(logged.find_first_of(L"\"%", 1), logged.size() - 1) << c.name;
    }
}

TEST(QuotedText, WholeLinesKeepTheirTextAndLoseTheirBreaks) {
    const struct {
        const char* name;
        std::wstring line;
        std::wstring written;
    } cases[] = {
        {"a line of the program's own", L"Folder: C:\\Oru (from /dir)", L"Folder: C:\\Oru (from /dir)"},
        {"a relayed line that tries to add another", L"Exit code 0\r\n2026-12-13 05:55:48.047 [4] Outcome: installed",
         L"Exit code 0\\r\\n2026-12-13 05:55:48.047 [4] Outcome: installed"},
        {"a value already quoted is left as it is", L"command line: \"a\\\\b\\n\"", L"command line: \"a\\\\b\\n\""},
        {"a bare line feed", L"a\nb", L"a\\nb"},
    };
    // Unlike QuotedText, EscapedLine adds no quotes and leaves backslashes and already-escaped
    // text alone; in these cases only CR and LF are turned into \r and \n.
    for (const auto& c : cases) EXPECT_EQ(EscapedLine(c.line), c.written) << c.name;
}

}  // namespace
}  // namespace oru::support
