#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace oru::install::win32 {

// Starts program with commandLine (at most kMaxCommandLine characters) as a
// new process in directory (the caller's own when empty), and waits for it when wait is set. Its exit code
// (0 when not waited for), or nothing when it was not started.
std::optional<std::int32_t> RunAndWait(const std::wstring& program, const std::wstring& commandLine,
                                       std::uint16_t show, bool wait, const std::wstring& directory);

}  // namespace oru::install::win32
