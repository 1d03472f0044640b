#pragma once

#include <string>

namespace oru::install {

// Which product program a path names.
enum class ProgramKind { Server = 1, Admin = 2 };

// The full path of a product program in an installation folder.
std::wstring ProgramPath(const std::wstring& folder, ProgramKind kind);

}  // namespace oru::install
