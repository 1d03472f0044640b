/*
 * Converts text between the system ANSI code page and wide text with the Win32 conversion calls.
 * Each direction makes two passes: the first asks only for the output length, and the second
 * converts into a buffer of exactly that size. Wide-to-ANSI throws UnrepresentableTextError,
 * naming the code page, when the text cannot be held.
 */
#include <windows.h>

#include "support/ansi_text.h"

namespace oru::support {
namespace {

[[noreturn]] void Unrepresentable() {
    throw UnrepresentableTextError("Text cannot be written in the system's ANSI code page (" +
                                   std::to_string(GetACP()) + ")");
}

}  // namespace

std::wstring AnsiToWide(std::string_view ansi) {
    if (ansi.empty()) return {};
    const int length = MultiByteToWideChar(CP_ACP, 0, ansi.data(), static_cast<int>(ansi.size()), nullptr, 0);
    std::wstring text(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_ACP, 0, ansi.data(), static_cast<int>(ansi.size()), text.data(), length);
    return text;
}

std::string WideToAnsi(std::wstring_view text) {
    if (text.empty()) return {};
    // A UTF-8 ANSI code page takes neither flag nor default-character test;
    // there only broken surrogates are unrepresentable.
    const bool utf8 = GetACP() == CP_UTF8;
    // WC_NO_BEST_FIT_CHARS stops lookalike substitutes, so a character the code page lacks becomes
    // the default character, and usedDefault reports it.
    const DWORD flags = utf8 ? WC_ERR_INVALID_CHARS : WC_NO_BEST_FIT_CHARS;
    BOOL usedDefault = FALSE;
    BOOL* usedDefaultOut = utf8 ? nullptr : &usedDefault;
    const int inLength = static_cast<int>(text.size());
    const int length = WideCharToMultiByte(CP_ACP, flags, text.data(), inLength, nullptr, 0, nullptr, usedDefaultOut);
    // A length of 0 means the conversion failed, for example on a broken surrogate under
    // WC_ERR_INVALID_CHARS; usedDefault means some character was replaced.
    if (length == 0 || usedDefault) Unrepresentable();
    std::string ansi(static_cast<std::size_t>(length), '\0');
    // The first pass already checked this same input with the same flags, so this pass asks for no
    // default-character report.
    WideCharToMultiByte(CP_ACP, flags, text.data(), inLength, ansi.data(), length, nullptr, nullptr);
    return ansi;
}

}  // namespace oru::support
