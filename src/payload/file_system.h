#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "payload/file_stream.h"

// The few file-system calls whose failures the user reads, so that the
// reason given is the system's own text.
namespace oru {

// A path as messages name it: whole, in UTF-8.
std::string FullPathForMessage(const std::filesystem::path& path);

// The reason the last file open failed; errnoValue is errno right after it.
std::string LastOpenErrorText(int errnoValue);

// Gives from the name to, replacing any file there, in one step.
// Throws FileCreateError naming `to` (message path: toForMessage).
void MoveReplacing(const std::filesystem::path& from, const std::filesystem::path& to, const std::string& toForMessage);

// Creates partial for writing, replacing what a stopped run left there but
// never writing through a link planted in its place, with permissions when
// given (where the system keeps them). Until ForgetPartialFile, an
// interruption removes it (see RemovePartialFileOnInterrupt).
FileStream CreatePartialFile(const std::filesystem::path& partial, std::optional<std::filesystem::perms> permissions);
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

#ifdef _WIN32
// The system's own message for a Windows error code, in the user's language.
std::string SystemErrorText(unsigned long code);
#endif

}  // namespace oru
