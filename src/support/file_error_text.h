#pragma once

#include <filesystem>
#include <string>

// The texts a failed file call is reported with, so that the reason given is
// the system's own.
namespace oru::support {

// A path as messages name it: whole, in UTF-8.
std::string FullPathForMessage(const std::filesystem::path& path);

// The reason the last file open failed; errnoValue is errno right after it.
std::string LastOpenErrorText(int errnoValue);

#ifdef _WIN32
// The system's own message for a Windows error code, in the user's language.
std::string SystemErrorText(unsigned long code);
#endif

}  // namespace oru::support
