#pragma once

#include <string>

#include "install/installer_host.h"

namespace oru::install::win32 {

// Makes folder with access in one call, so that it never exists without it.
FolderMaking MakeFolderWith(const std::wstring& folder, const FolderAccess& access);

// The owner and access list of what is at path, not of what a link there
// leads to. Throws std::runtime_error with the system's reason.
FolderAccess ReadFolderAccess(const std::wstring& path);

}  // namespace oru::install::win32
