#pragma once

#include <cstdint>
#include <string>

// The product installer's command line, and what keeps it well-formed.
namespace oru::install {

// RunAndWait hands the system a 513-unit buffer, terminator included.
inline constexpr std::size_t kMaxCommandLine = 512;
inline constexpr const wchar_t* kInstallerFileName = L"setup_oru_.exe";

// "/type=Admin" in network admin mode, "/type=Servidor" otherwise.
std::wstring SetupTypeOption(bool networkAdmin);

// installer /dir="folder" /silent type, with the folder text exactly as typed.
std::wstring InstallCommandLine(const std::wstring& installer, const std::wstring& folder,
                                const std::wstring& typeOption);

// The folder made for one run under the temporary folder, its name of fixed
// length so that the command line's length is known beforehand.
std::wstring PrivateFolderPath(const std::wstring& tempFolder, std::uint64_t unique);

}  // namespace oru::install
