/*
 * Judges folder texts for the installer in two stages. First it checks the text: blank input and
 * characters that cannot be quoted are refused. Then it checks the shape, taking only a drive path
 * or a share path, and for such a path it gives its root.
 */
#include "install/destination_folder.h"

#include <algorithm>

#include "install/install_command.h"

namespace oru::install {
namespace {

bool IsDrivePath(const std::wstring& path) {
    const auto letter = [](wchar_t c) { return (c >= L'A' && c <= L'Z') || (c >= L'a' && c <= L'z'); };
    // The backslash is required, because "C:" and "C:x" are relative to the drive's current
    // folder.
    return path.size() >= 3 && letter(path[0]) && path[1] == L':' && path[2] == L'\\';
}

// Where the share's name begins in \\server\share..., or npos.
std::size_t ShareNameAt(const std::wstring& path) {
    if (!path.starts_with(L"\\\\")) return std::wstring::npos;
    const std::size_t share = path.find(L'\\', 2);
    // For "\\srv\share", share is 5 and the answer is 6. "\\\x" is refused (share at 2), as are
    // "\\srv\" (nothing after it) and "\\srv\\x" (empty share name).
    if (share == std::wstring::npos || share <= 2 || share + 1 >= path.size() || path[share + 1] == L'\\') {
        return std::wstring::npos;
    }
    return share + 1;
}

bool IsWholePath(const std::wstring& path) {
    return IsDrivePath(path) || ShareNameAt(path) != std::wstring::npos;
}

}  // namespace

FolderFault CheckPathText(const std::wstring& path) {
    // An empty text and one made only of spaces are both Empty.
    if (path.find_first_not_of(L' ') == std::wstring::npos) return FolderFault::Empty;
    if (!IsQuotableValue(path)) return FolderFault::UnsafeCharacter;
    return FolderFault::None;
}

FolderFault CheckFolder(const std::wstring& folder) {
    const FolderFault text = CheckPathText(folder);
    if (text != FolderFault::None) return text;
    return IsWholePath(folder) ? FolderFault::None : FolderFault::NotWholePath;
}

std::wstring FolderRoot(const std::wstring& folder) {
    if (IsDrivePath(folder)) {
        // IsDrivePath has already made folder[0] a letter, so only a lowercase letter is at least
        // L'a'. For example, 'c' becomes 'C'.
        const wchar_t letter = folder[0] >= L'a' ? static_cast<wchar_t>(folder[0] - L'a' + L'A') : folder[0];
        return {letter, L':', L'\\'};
    }
    const std::size_t name = ShareNameAt(folder);
    if (name == std::wstring::npos) return {};
    // For "\\srv\share\x", the cut comes at 11 and gives "\\srv\share\". When no backslash follows
    // the share name, find returns npos and the whole text is kept.
    return folder.substr(0, folder.find(L'\\', name)) + L'\\';
}

}  // namespace oru::install
