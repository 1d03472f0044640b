#pragma once

#include <string>

namespace oru::wizard {

inline constexpr const wchar_t* kUninstallKey = L"\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\";
// The product installer's own uninstall entry, and the wizard's.
inline constexpr const wchar_t* kInstallerEntry = L"Oru_is1";
inline constexpr const wchar_t* kWizardEntry = L"Oru";

// The folder a path lies in, as the installer's "InstallLocation" is read:
// C:\Oru\ gives C:\Oru, C:\Oru gives C:\, and a drive root stays whole.
std::wstring FolderPartOf(const std::wstring& path);

}  // namespace oru::wizard
