#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "payload/file_stream.h"

// The file-system calls behind oru-pack's all-or-nothing output, whose
// failures the user reads with the system's own reason.
namespace oru::pack {

// Gives from the name to, replacing any file there, in one step.
// Throws FileCreateError naming `to` (message path: toForMessage).
void MoveReplacing(const std::filesystem::path& from, const std::filesystem::path& to, const std::string& toForMessage);

// Creates partial for writing, replacing what a stopped run left there but
// never writing through a link planted in its place, with permissions when
// given (where the system keeps them). Until ForgetPartialFile, an
// interruption removes it (see RemovePartialFileOnInterrupt).
payload::FileStream CreatePartialFile(const std::filesystem::path& partial,
                                      std::optional<std::filesystem::perms> permissions);
void ForgetPartialFile();

// From now on SIGINT and SIGTERM (Ctrl+C and Ctrl+Break on Windows) remove
// the partial file being written before the process ends as they make it.
void RemovePartialFileOnInterrupt();

// Refuses (FileCreateError naming `named`) to follow link when another user
// may have planted it: the kernel's protected_symlinks rule, which a tool that
// resolves links itself would otherwise get round. In a sticky folder that
// others may write to (world- or group-writable, like /tmp), a link is
// followed only when it belongs to the user running the tool or to the
// folder's owner. Windows has no such folders, and making a link there takes
// a privilege, so it follows every link.
void RefuseLinkOthersPlanted(const std::filesystem::path& link, const std::filesystem::path& named);

// Both name one existing file, through links and other names.
bool SameFile(const std::filesystem::path& a, const std::filesystem::path& b);

}  // namespace oru::pack
