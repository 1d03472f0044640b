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
//   the link stays. Links on the way (the last name's or a folder's) are
//   followed only as the kernel's protected_symlinks rule allows: one that
//   another user may have planted in a sticky folder is refused
//   (RefuseLinkOthersPlanted).
// - A device, a pipe or a socket: written to directly, never replaced.
// - A folder: refused.
// On any failure a partial file is removed and the target is left as it was.
void WriteOutputFile(const std::filesystem::path& target, const std::function<void(payload::Stream&)>& writeContent);

// The name of target's partial file.
std::filesystem::path PartialFileOf(const std::filesystem::path& target);

}  // namespace oru::pack
