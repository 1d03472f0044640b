#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "install/install_mode.h"

// The product installer's command line, and what keeps it well-formed.
namespace oru::install {

// RunAndWait hands the system a 513-unit buffer, terminator included.
inline constexpr std::size_t kMaxCommandLine = 512;
inline constexpr const wchar_t* kInstallerFileName = L"setup_oru_.exe";

// "/type=Admin" for a network administration station, "/type=Servidor" otherwise.
std::wstring SetupTypeOption(InstallMode mode);

// installer /dir="folder" /silent type, with the folder text exactly as typed.
std::wstring InstallCommandLine(const std::wstring& installer, const std::wstring& folder,
                                const std::wstring& typeOption);

inline constexpr const wchar_t* kPrivateFolderPrefix = L"oru-setup-";

// The folder made for one run under parent, its name of fixed length so that
// the command line's length is known beforehand.
std::wstring PrivateFolderPath(const std::wstring& parent, std::uint64_t unique);

// A name PrivateFolderPath gives, and nothing else.
bool IsPrivateFolderName(std::wstring_view name);

}  // namespace oru::install
