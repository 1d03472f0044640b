/*
 * Finds leftover private folders under a parent, skips any from which an installer is running, and
 * deletes the rest only when each passes checks made through a handle that never follows links. A
 * process snapshot is taken once, only when some folder matches, and each folder's installer path
 * is compared against it. Removal marks each plain file and then the folder for deletion on handle
 * close. A folder that is neither running nor removed is listed as left.
 */
#include <windows.h>

#include "install/win32/earlier_runs.h"

#include <tlhelp32.h>

#include <algorithm>
#include <vector>

#include "install/install_command.h"
#include "platform/win32/file_owner.h"
#include "platform/win32/final_path.h"
#include "platform/win32/unique_handle.h"

namespace oru::install::win32 {
namespace {

using platform::win32::UniqueHandle;

// Opens the entry itself, never what a link in its place points to.
HANDLE OpenWithoutFollowing(const std::wstring& path, DWORD access) {
    // Backup semantics are needed to open a folder at all; sharing leaves out delete, so no one
    // else can delete or rename the entry while this handle is held.
    return CreateFileW(path.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                       FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
}

bool IsPlain(HANDLE handle, bool folder) {
    BY_HANDLE_FILE_INFORMATION info{};
    // folder picks which kind passes: true demands a directory, false a non-directory; a reparse
    // point fails either way, as does a failed query.
    return GetFileInformationByHandle(handle, &info) && (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0 &&
           ((info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) == folder;
}

bool OwnedByAdministrators(HANDLE handle) {
    // SECURITY_MAX_SID_SIZE bytes hold any SID, so the buffer is always large enough.
    BYTE administrators[SECURITY_MAX_SID_SIZE];
    DWORD size = sizeof administrators;
    return CreateWellKnownSid(WinBuiltinAdministratorsSid, nullptr, administrators, &size) &&
           platform::win32::OwnedBy(handle, administrators);
}

// Marks the open entry for removal when its last handle closes.
bool RemoveOnClose(HANDLE handle) {
    FILE_DISPOSITION_INFO removal{TRUE};
    return SetFileInformationByHandle(handle, FileDispositionInfo, &removal, sizeof removal) != FALSE;
}

void RemovePlainFiles(const std::wstring& folder) {
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW((folder + L"\\*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return;
    do {
        // The find data is a first filter only; the opened handle is checked again, since the
        // entry may change between listing and opening.
        if ((found.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) != 0) continue;
        const UniqueHandle file(OpenWithoutFollowing(folder + L"\\" + found.cFileName, DELETE | FILE_READ_ATTRIBUTES));
        // A file that cannot be opened or marked stays, which leaves the folder non-empty, so the
        // folder stays too.
        if (file && IsPlain(file.get(), false)) RemoveOnClose(file.get());
    } while (FindNextFileW(search, &found));
    FindClose(search);
}

// Whether the folder went: its files are gone by then, for a folder that
// still holds something cannot be marked.
bool RemoveEarlierRun(const std::wstring& folder) {
    // Opened for removal without delete sharing: a setup still running holds
    // its folder the same way, so it is passed over, and this one cannot be
    // swapped for another while it is emptied.
    const UniqueHandle handle(
        OpenWithoutFollowing(folder, DELETE | READ_CONTROL | FILE_LIST_DIRECTORY | FILE_READ_ATTRIBUTES));
    // Every check runs on the held handle, so the folder judged is the one emptied and marked.
    if (!handle || !IsPlain(handle.get(), true) || !OwnedByAdministrators(handle.get())) return false;
    RemovePlainFiles(folder);
    return RemoveOnClose(handle.get());
}

struct RunningProgram {
    DWORD processId;
    std::wstring image;
};

std::vector<RunningProgram> RunningPrograms() {
    std::vector<RunningProgram> running;
    const UniqueHandle snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
    if (!snapshot) return running;
    PROCESSENTRY32W entry{};
    entry.dwSize = sizeof entry;
    // Processes that cannot be opened or queried are left out of the list.
    for (BOOL more = Process32FirstW(snapshot.get(), &entry); more; more = Process32NextW(snapshot.get(), &entry)) {
        const UniqueHandle process(OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, entry.th32ProcessID));
        wchar_t image[MAX_PATH];
        DWORD length = MAX_PATH;
        if (process && QueryFullProcessImageNameW(process.get(), 0, image, &length)) {
            // length comes back as the characters written, without the terminator.
            running.push_back({entry.th32ProcessID, std::wstring(image, length)});
        }
    }
    return running;
}

std::vector<std::wstring> PrivateFolders(const std::wstring& parent) {
    std::vector<std::wstring> folders;
    WIN32_FIND_DATAW found;
    // The wildcard only narrows the search; IsPrivateFolderName makes the decision, and the
    // entry's kind is left to RemoveEarlierRun's checks.
    HANDLE search = FindFirstFileW((parent + L"\\" + kPrivateFolderPrefix + L"*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return folders;
    do {
        if (IsPrivateFolderName(found.cFileName)) folders.push_back(parent + L"\\" + found.cFileName);
    } while (FindNextFileW(search, &found));
    FindClose(search);
    return folders;
}

}  // namespace

EarlierRuns RemoveEarlierRuns(const std::wstring& parent) {
    EarlierRuns earlier;
    const std::vector<std::wstring> folders = PrivateFolders(parent);
    // With no candidate folders, the process snapshot is skipped.
    if (folders.empty()) return earlier;
    const std::vector<RunningProgram> running = RunningPrograms();
    for (const std::wstring& folder : folders) {
        const std::wstring installer = folder + L"\\" + kInstallerFileName;
        const auto runs = std::find_if(running.begin(), running.end(), [&](const RunningProgram& program) {
            // Only a process whose image is this folder's installer file keeps the folder from
            // removal.
            return platform::win32::SamePath(program.image, installer);
        });
        if (runs != running.end()) {
            // If installers run from several folders, only the last one checked is recorded.
            earlier.runningInstaller = installer;
            earlier.runningProcessId = runs->processId;
        } else if (RemoveEarlierRun(folder)) {
            earlier.removed.push_back(folder);
        } else {
            earlier.left.push_back(folder);
        }
    }
    return earlier;
}

}  // namespace oru::install::win32
