#include <windows.h>

#include <fcntl.h>
#include <io.h>

#include <atomic>
#include <cwchar>

#include "oru-pack/file_system.h"
#include "payload/errors.h"
#include "platform/win32/unique_handle.h"
#include "support/file_error_text.h"

namespace oru::pack {
namespace {

// The partial file being written, for the console's control handler, which
// runs on a thread of its own.
wchar_t partialPath[32768];
std::atomic<bool> partialInProgress{false};

BOOL WINAPI RemovePartialAndEnd(DWORD event) {
    // The file was opened sharing deletion: it goes once the process has ended.
    if ((event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT) && partialInProgress) DeleteFileW(partialPath);
    return FALSE;
}

// The volume and file index that name one file, whatever path leads to it.
bool FileIdentity(const std::filesystem::path& path, BY_HANDLE_FILE_INFORMATION& info) {
    const platform::win32::UniqueHandle file(CreateFileW(path.c_str(), 0,
                                                         FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                                         nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    return file && GetFileInformationByHandle(file.get(), &info) != FALSE;
}

}  // namespace

void MoveReplacing(const std::filesystem::path& from, const std::filesystem::path& to,
                   const std::string& toForMessage) {
    if (!MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        throw payload::FileCreateError(toForMessage, support::SystemErrorText(GetLastError()));
    }
}

payload::FileStream CreatePartialFile(const std::filesystem::path& partial, std::optional<std::filesystem::perms>) {
    const std::wstring& name = partial.native();
    if (name.size() >= std::size(partialPath)) {
        throw payload::FileCreateError(support::FullPathForMessage(partial),
                                       support::SystemErrorText(ERROR_FILENAME_EXCED_RANGE));
    }
    partialInProgress = false;
    std::wmemcpy(partialPath, name.c_str(), name.size() + 1);
    partialInProgress = true;
    // A stopped run's leftover goes; a link planted under the name is removed
    // itself, not followed.
    if (!DeleteFileW(name.c_str()) && GetLastError() != ERROR_FILE_NOT_FOUND) {
        partialInProgress = false;
        throw payload::FileCreateError(support::FullPathForMessage(partial), support::SystemErrorText(GetLastError()));
    }
    platform::win32::UniqueHandle handle(CreateFileW(name.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_DELETE,
                                                     nullptr, CREATE_NEW,
                                                     FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    if (!handle) {
        partialInProgress = false;
        throw payload::FileCreateError(support::FullPathForMessage(partial), support::SystemErrorText(GetLastError()));
    }
    const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(handle.get()), _O_WRONLY | _O_BINARY);
    if (fd < 0) {
        throw payload::FileCreateError(support::FullPathForMessage(partial), "Cannot open the file for writing");
    }
    handle.release();  // the descriptor owns it now
    std::FILE* file = _fdopen(fd, "wb");
    if (file == nullptr) {
        _close(fd);
        throw payload::FileCreateError(support::FullPathForMessage(partial), "Cannot open the file for writing");
    }
    return payload::FileStream(file);
}

void ForgetPartialFile() {
    partialInProgress = false;
}

void RemovePartialFileOnInterrupt() {
    SetConsoleCtrlHandler(RemovePartialAndEnd, TRUE);
}

void RefuseLinkOthersPlanted(const std::filesystem::path&, const std::filesystem::path&) {}

bool SameFile(const std::filesystem::path& a, const std::filesystem::path& b) {
    BY_HANDLE_FILE_INFORMATION first{};
    BY_HANDLE_FILE_INFORMATION second{};
    return FileIdentity(a, first) && FileIdentity(b, second) &&
           first.dwVolumeSerialNumber == second.dwVolumeSerialNumber && first.nFileIndexHigh == second.nFileIndexHigh &&
           first.nFileIndexLow == second.nFileIndexLow;
}

}  // namespace oru::pack
