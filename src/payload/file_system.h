#pragma once

#include <filesystem>
#include <string>

// The few file-system calls whose failures the user reads, so that the
// reason given is the system's own text.
namespace oru {

// The reason the last file open failed; errnoValue is errno right after it.
std::string LastOpenErrorText(int errnoValue);

// Gives from the name to, replacing any file there, in one step.
// Throws FileCreateError naming `to` (message path: toForMessage).
void MoveReplacing(const std::filesystem::path& from, const std::filesystem::path& to, const std::string& toForMessage);

#ifdef _WIN32
// The system's own message for a Windows error code, in the user's language.
std::string SystemErrorText(unsigned long code);
#endif

}  // namespace oru
