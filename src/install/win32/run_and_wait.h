#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace oru::install::win32 {

// Starts program with commandLine (at most kMaxCommandLine characters) as a
// new process, its window shown as normal, in directory (the caller's own
// when empty), and waits for it: its exit code, or nothing when it was not
// started.
std::optional<std::int32_t> RunAndWait(const std::wstring& program, const std::wstring& commandLine,
                                       const std::wstring& directory);

}  // namespace oru::install::win32
