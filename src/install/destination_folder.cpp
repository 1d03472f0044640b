#include "install/destination_folder.h"

#include <algorithm>

namespace oru::install {
namespace {

bool IsWholePath(const std::wstring& path) {
    const auto letter = [](wchar_t c) { return (c >= L'A' && c <= L'Z') || (c >= L'a' && c <= L'z'); };
    if (path.size() >= 3 && letter(path[0]) && path[1] == L':' && path[2] == L'\\') return true;
    // \\server\share: a server's name, then a share's.
    if (!path.starts_with(L"\\\\")) return false;
    const std::size_t share = path.find(L'\\', 2);
    return share != std::wstring::npos && share > 2 && share + 1 < path.size() && path[share + 1] != L'\\';
}

}  // namespace

FolderFault CheckPathText(const std::wstring& path) {
    if (path.find_first_not_of(L' ') == std::wstring::npos) return FolderFault::Empty;
    if (std::any_of(path.begin(), path.end(), [](wchar_t c) { return c == L'"' || c < 0x20 || c == 0x7F; })) {
        return FolderFault::UnsafeCharacter;
    }
    return FolderFault::None;
}

FolderFault CheckFolder(const std::wstring& folder) {
    const FolderFault text = CheckPathText(folder);
    if (text != FolderFault::None) return text;
    return IsWholePath(folder) ? FolderFault::None : FolderFault::NotWholePath;
}

}  // namespace oru::install
