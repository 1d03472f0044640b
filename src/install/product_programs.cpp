/*
 * Joins an installation folder and the server's or admin program's file name, adding a separating
 * backslash when needed.
 */
#include "install/product_programs.h"

namespace oru::install {

std::wstring ProgramPath(const std::wstring& folder, ProgramKind kind) {
    std::wstring path = folder;
    if (path.empty() || path.back() != L'\\') path += L'\\';
    path += kind == ProgramKind::Server ? L"OruServ.exe" : L"OruAdmin.exe";
    return path;
}

}  // namespace oru::install
