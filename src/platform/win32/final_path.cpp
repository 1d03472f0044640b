/*
 * Resolves an open handle to its final path and compares paths case-insensitively.
 */
#include "platform/win32/final_path.h"

namespace oru::platform::win32 {

std::optional<std::wstring> FinalPath(HANDLE handle) {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetFinalPathNameByHandleW(handle, path.data(), static_cast<DWORD>(path.size()),
                                                       FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
        if (length == 0) return std::nullopt;
        // A buffer too small gets back the size needed, null included: at 260 for a 300-character
        // path, 301 comes back, the string grows to 301, and the next call's 300 fits.
        const bool fits = length < path.size();
        path.resize(length);
        if (fits) break;
    }
    if (path.starts_with(L"\\\\?\\UNC\\")) return L"\\\\" + path.substr(8);
    if (path.starts_with(L"\\\\?\\")) return path.substr(4);
    return path;
}

bool SamePath(const std::wstring& a, const std::wstring& b) {
    return CompareStringOrdinal(a.c_str(), static_cast<int>(a.size()), b.c_str(), static_cast<int>(b.size()), TRUE) ==
           CSTR_EQUAL;
}

}  // namespace oru::platform::win32
