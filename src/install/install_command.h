#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "install/install_mode.h"

// The product installer's command line, and what keeps it well-formed.
namespace oru::install {

// RunAndWait hands the system a 513-unit buffer, terminator included.
inline constexpr std::size_t kMaxCommandLine = 512;
inline constexpr const wchar_t* kInstallerFileName = L"setup_oru_.exe";

// The mode's name on the setup program's command line and in its log.
const wchar_t* ModeName(InstallMode mode);

// "/type=Admin" for a network administration station, "/type=Servidor" otherwise.
std::wstring SetupTypeOption(InstallMode mode);

// Who may answer the product installer's questions.
enum class InstallerAudience {
    Wizard,      // someone at the keyboard, as the wizard runs it
    Silent,      // no one: its message and restart boxes are kept shut
    VerySilent,  // no one, and no window of its own either
};

// installer /dir="folder" /silent type, with the folder text exactly as
// typed; then the switches passed on (InstallerSwitchText's); with no one
// there, Inno Setup's switches that keep its boxes shut (an Inno Setup
// installer would otherwise wait for an answer); /RESTARTEXITCODE=3010 last.
std::wstring InstallCommandLine(const std::wstring& installer, const std::wstring& folder,
                                const std::wstring& typeOption, InstallerAudience audience = InstallerAudience::Wizard,
                                std::span<const std::wstring> passedOn = {});

// Whether text may stand between quotes on the installer's command line: a
// quote would end it there, the rest becoming switches of their own, and a
// control character has no place in a command line.
bool IsQuotableValue(std::wstring_view text);

// One of the installer's own switches as it is given them: the name alone,
// or name="value" (value IsQuotableValue's).
std::wstring InstallerSwitchText(std::wstring_view name, const std::optional<std::wstring>& value);

inline constexpr const wchar_t* kPrivateFolderPrefix = L"oru-setup-";

// The folder made for one run under parent, its name of fixed length so that
// the command line's length is known beforehand.
std::wstring PrivateFolderPath(const std::wstring& parent, std::uint64_t unique);

// A name PrivateFolderPath gives, and nothing else.
bool IsPrivateFolderName(std::wstring_view name);

}  // namespace oru::install
