#pragma once

#include <string>

namespace oru::install {

// Why a folder text cannot be installed into. With no folder the installer
// would get /dir="" and the firewall entries the drive's root. The folder
// goes into the installer's command line between quotes; a quote or a
// control character would change its meaning. A relative folder means
// another place to the installer (which starts in its own folder), to the
// elevated copy and to a deployment tool: only a drive's folder (C:\...) or
// a share's (\\server\share\...) is taken.
enum class FolderFault { None, Empty, UnsafeCharacter, NotWholePath };
FolderFault CheckFolder(const std::wstring& folder);
// The first two checks alone, for a path that may be made whole later.
FolderFault CheckPathText(const std::wstring& path);
// The root a folder CheckFolder takes is in, as the system is asked about
// it: its drive's ("C:\", the letter in capitals) or its share's
// ("\\server\share\").
std::wstring FolderRoot(const std::wstring& folder);

}  // namespace oru::install
