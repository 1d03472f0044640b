/*
 * Builds the command line handed to the product installer and names the private folder it is
 * written into. The line puts the destination, silent and type options first, then the passed-on
 * switches, then the audience's switches, and the restart exit code last. PrivateFolderPath and
 * IsPrivateFolderName share the prefix and a sixteen-digit lowercase hex part, so every folder the
 * first makes, the second recognises.
 */
#include "install/install_command.h"

#include <algorithm>
#include <cwchar>

#include "support/exit_codes.h"

namespace oru::install {

const wchar_t* ModeName(InstallMode mode) {
    switch (mode) {
        case InstallMode::Local:
            return L"local";
        case InstallMode::Server:
            return L"server";
        case InstallMode::Admin:
            return L"admin";
    }
    // Reached only for a value outside the enumeration.
    return L"";
}

std::wstring SetupTypeOption(InstallMode mode) {
    // Local and Server both give the same type option.
    return mode == InstallMode::Admin ? L"/type=Admin" : L"/type=Servidor";
}

bool IsQuotableValue(std::wstring_view text) {
    // For example, a tab (0x09) or DEL makes the text unquotable, while any character from 0x20 up
    // other than a quote and DEL passes.
    return std::none_of(text.begin(), text.end(), [](wchar_t c) { return c == L'"' || c < 0x20 || c == 0x7F; });
}

std::wstring InstallerSwitchText(std::wstring_view name, const std::optional<std::wstring>& value) {
    std::wstring text(name);
    // The value goes between quotes exactly as given; nothing in it is escaped.
    if (value) text += L"=\"" + *value + L"\"";
    return text;
}

std::wstring InstallCommandLine(const std::wstring& installer, const std::wstring& folder,
                                const std::wstring& typeOption, InstallerAudience audience,
                                std::span<const std::wstring> passedOn) {
    std::wstring line = installer + L" /dir=\"" + folder + L"\" /silent " + typeOption;
    for (const std::wstring& passed : passedOn) line += L" " + passed;
    switch (audience) {
        case InstallerAudience::Wizard:
            break;
        case InstallerAudience::Silent:
            line += L" /SUPPRESSMSGBOXES /NORESTART";
            break;
        case InstallerAudience::VerySilent:
            // After /silent, which Inno Setup lets it outweigh.
            line += L" /VERYSILENT /SUPPRESSMSGBOXES /NORESTART";
            break;
    }
    // A restart it needs then comes back as 3010, the code deployment tools
    // know, where Inno Setup would end with 0 and nobody would restart.
    return line + L" /RESTARTEXITCODE=" + std::to_wstring(support::exit_codes::kRestartRequired);
}

namespace {
constexpr std::size_t kUniqueDigits = 16;
}

std::wstring PrivateFolderPath(const std::wstring& parent, std::uint64_t unique) {
    wchar_t digits[kUniqueDigits + 1];
    // %016llx always writes sixteen lowercase digits, zero-padded. For example, unique 0xABCDEF
    // gives "0000000000abcdef".
    std::swprintf(digits, std::size(digits), L"%016llx", static_cast<unsigned long long>(unique));
    const std::wstring name = kPrivateFolderPrefix + std::wstring(digits);
    std::wstring path = parent;
    // One separator either way: "C:\Temp\" and "C:\Temp" both give
    // "C:\Temp\oru-setup-0000000000abcdef" for that number.
    if (path.empty() || path.back() != L'\\') path += L'\\';
    return path + name;
}

bool IsPrivateFolderName(std::wstring_view name) {
    const std::wstring_view prefix = kPrivateFolderPrefix;
    if (name.size() != prefix.size() + kUniqueDigits || !name.starts_with(prefix)) return false;
    // Uppercase hex is refused, matching only what %x writes.
    return std::all_of(name.begin() + static_cast<std::ptrdiff_t>(prefix.size()), name.end(),
                       [](wchar_t c) { return (c >= L'0' && c <= L'9') || (c >= L'a' && c <= L'f'); });
}

}  // namespace oru::install
