#include <windows.h>

#include "platform/win32/win32_folders.h"

#include <algorithm>
#include <functional>

#include "platform/win32/no_critical_error_boxes.h"

namespace oru::platform::win32 {
namespace {

bool IsShownFolder(const WIN32_FIND_DATAW& found) {
    if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0) return false;
    if ((found.dwFileAttributes & FILE_ATTRIBUTE_HIDDEN) != 0) return false;
    const std::wstring name = found.cFileName;
    return name != L"." && name != L"..";
}

// Calls visit with each folder shown inside folder until it returns false.
void ForEachFolder(const std::wstring& folder, const std::function<bool(const std::wstring&)>& visit) {
    const NoCriticalErrorBoxes quiet;
    std::wstring pattern = folder;
    if (pattern.empty() || pattern.back() != L'\\') pattern += L'\\';
    pattern += L'*';
    WIN32_FIND_DATAW found;
    const HANDLE search = FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &found, FindExSearchLimitToDirectories,
                                           nullptr, FIND_FIRST_EX_LARGE_FETCH);
    if (search == INVALID_HANDLE_VALUE) return;
    do {
        if (IsShownFolder(found) && !visit(found.cFileName)) break;
    } while (FindNextFileW(search, &found));
    FindClose(search);
}

// The errors that say a share's server or the share itself is not there,
// or not reachable from here.
bool MeansNoShare(DWORD error) {
    switch (error) {
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND:
        case ERROR_BAD_NETPATH:
        case ERROR_BAD_NET_NAME:
        case ERROR_NETNAME_DELETED:
        case ERROR_REM_NOT_LIST:
        case ERROR_NO_NET_OR_BAD_PATH:
        case ERROR_NETWORK_UNREACHABLE:
        case ERROR_HOST_UNREACHABLE:
        // No network provider knows the name (Wine says so of a server it
        // has no share of at all).
        case ERROR_BAD_DEV_TYPE:
            return true;
        default:
            return false;
    }
}

}  // namespace

std::vector<std::wstring> Win32Folders::Drives() {
    std::vector<std::wstring> drives;
    const DWORD mask = GetLogicalDrives();
    for (int i = 0; i < 26; ++i) {
        if ((mask & (1u << i)) != 0) drives.push_back(std::wstring(1, static_cast<wchar_t>(L'A' + i)) + L":\\");
    }
    return drives;
}

std::vector<std::wstring> Win32Folders::Subfolders(const std::wstring& folder) {
    std::vector<std::wstring> names;
    ForEachFolder(folder, [&](const std::wstring& name) {
        names.push_back(name);
        return true;
    });
    std::sort(names.begin(), names.end(), [](const std::wstring& a, const std::wstring& b) {
        return CompareStringW(LOCALE_USER_DEFAULT, NORM_IGNORECASE | SORT_DIGITSASNUMBERS, a.c_str(),
                              static_cast<int>(a.size()), b.c_str(), static_cast<int>(b.size())) == CSTR_LESS_THAN;
    });
    return names;
}

bool Win32Folders::HasSubfolders(const std::wstring& folder) {
    bool any = false;
    ForEachFolder(folder, [&](const std::wstring&) {
        any = true;
        return false;
    });
    return any;
}

bool Win32Folders::RootExists(const std::wstring& root) {
    if (!root.starts_with(L"\\\\")) return GetDriveTypeW(root.c_str()) != DRIVE_NO_ROOT_DIR;
    // Asked by an elevated process, the server gets the administrator's
    // credentials; the installer, run elevated, would go there with them
    // anyway.
    if (GetFileAttributesW(root.c_str()) != INVALID_FILE_ATTRIBUTES) return true;
    return !MeansNoShare(GetLastError());
}

}  // namespace oru::platform::win32
