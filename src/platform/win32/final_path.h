#pragma once

#include <windows.h>

#include <optional>
#include <string>

namespace oru::platform::win32 {

// The path the system gives the open file or folder, with links and short
// names resolved, in the usual drive-letter or \\server\share form.
std::optional<std::wstring> FinalPath(HANDLE handle);

// The same path, as the file system compares names: without regard to case.
bool SamePath(const std::wstring& a, const std::wstring& b);

}  // namespace oru::platform::win32
