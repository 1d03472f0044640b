#pragma once

#include <filesystem>
#include <functional>

#include "payload/stream.h"

namespace oru::pack {

// Writes what writeContent writes to target, the way a tool run as root on a
// build server must: it never replaces what is not a plain file of its own.
// - A new path or a regular file: all or nothing. The bytes go to a partial
//   file beside the target, named after it ("NAME.oru-pack-partial"), which
//   takes the target's name only once complete and keeps the old file's
//   permission bits. A partial file a stopped run left is replaced.
// - A symbolic link: written through, atomically beside the file it leads to;
//   the link stays.
// - A device, a pipe or a socket: written to directly, never replaced.
// - A folder: refused.
// Missing folders on the way are made when makeMissingFolders says so (as
// make-setup's mkdir -p did), else refused. On Linux the way is walked folder by
// folder, each held open, and what another user could have planted or could
// swap is refused (see FindOutputPlace in posix/file_system.cpp).
// On any failure a partial file is removed and the target is left as it was.
void WriteOutputFile(const std::filesystem::path& target, const std::function<void(payload::Stream&)>& writeContent,
                     bool makeMissingFolders = false);

}  // namespace oru::pack
