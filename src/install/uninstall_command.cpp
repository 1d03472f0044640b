/*
 * Splits an uninstall entry's text into a program path and its arguments, checks the program, and
 * rebuilds a command line with the path quoted and the caller's extra switches appended. Each
 * refusal returns no command with a short English reason.
 */
#include "install/uninstall_command.h"

namespace oru::install {
namespace {

bool IsBlank(wchar_t c) {
    return c == L' ' || c == L'\t';
}

// A drive letter's root onwards, or a \\server\share path.
bool IsAbsolute(std::wstring_view path) {
    // Only the backslash form of a drive root counts, so "C:/x" and "C:x" are refused.
    const bool drive = path.size() >= 3 &&
                       ((path[0] >= L'A' && path[0] <= L'Z') || (path[0] >= L'a' && path[0] <= L'z')) &&
                       path[1] == L':' && path[2] == L'\\';
    return drive || path.starts_with(L"\\\\");
}

}  // namespace

ParsedUninstaller ParseUninstallString(std::wstring_view text, std::wstring_view extra,
                                       const std::function<bool(const std::wstring&)>& isFile) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    // Blank-only text is refused here, before any quote is looked for.
    if (text.empty()) return {std::nullopt, L"it is empty"};
    std::wstring_view program;
    std::wstring_view rest;
    if (text.front() == L'"') {
        const std::size_t close = text.find(L'"', 1);
        if (close == std::wstring_view::npos) return {std::nullopt, L"its quote is not closed"};
        program = text.substr(1, close - 1);
        rest = text.substr(close + 1);
        if (!rest.empty() && !IsBlank(rest.front())) return {std::nullopt, L"its program's quote is followed by more"};
    } else {
        std::size_t end = 0;
        while (end < text.size() && !IsBlank(text[end])) ++end;
        program = text.substr(0, end);
        rest = text.substr(end);
    }
    while (!rest.empty() && IsBlank(rest.front())) rest.remove_prefix(1);
    while (!rest.empty() && IsBlank(rest.back())) rest.remove_suffix(1);
    const std::wstring path(program);
    if (!IsAbsolute(path)) return {std::nullopt, L"its program is not an absolute path"};
    if (!isFile(path)) return {std::nullopt, L"its program is not an existing file"};
    // The path is quoted even when the entry left it bare; rest keeps its own quoting untouched.
    std::wstring commandLine = L"\"" + path + L"\"";
    if (!rest.empty()) commandLine += L" " + std::wstring(rest);
    if (!extra.empty()) commandLine += L" " + std::wstring(extra);
    return {UninstallerCommand{path, std::move(commandLine)}, L""};
}

}  // namespace oru::install
