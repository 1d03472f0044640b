/*
 * Handles the Windows side of writing an output. OutputPlace resolves the target once and records
 * what lies there. It writes through a partial file beside the target, which is then moved over it
 * or deleted. The partial's path is also copied into a fixed global buffer guarded by an atomic
 * flag, so the console control handler installed by RemovePartialFileOnInterrupt can delete the
 * partial on Ctrl+C or Ctrl+Break from its own thread. The expected order is CreatePartial, then
 * PlacePartial or RemovePartial. OpenSpecial opens the target itself for writing instead. SameFile
 * compares two paths by volume serial number and file index.
 */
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
// CreatePartial clears the flag before it rewrites the buffer and sets it again afterwards, so the
// handler never deletes through a half-copied path.
std::atomic<bool> partialInProgress{false};

BOOL WINAPI RemovePartialAndEnd(DWORD event) {
    // The file was opened sharing deletion: it goes once the process has ended.
    if ((event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT) && partialInProgress) DeleteFileW(partialPath);
    // Returning FALSE passes the event on to the next handler, by default the one that ends the
    // process.
    return FALSE;
}

// The volume and file index that name one file, whatever path leads to it.
bool FileIdentity(const std::filesystem::path& path, BY_HANDLE_FILE_INFORMATION& info) {
    // Desired access 0 asks only for metadata. FILE_FLAG_BACKUP_SEMANTICS lets a folder be opened
    // too. Full sharing keeps files that others hold open from failing the query.
    const platform::win32::UniqueHandle file(CreateFileW(path.c_str(), 0,
                                                         FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                                         nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    return file && GetFileInformationByHandle(file.get(), &info) != FALSE;
}

}  // namespace

struct OutputPlace::Held {
    std::filesystem::path named;  // the target as the caller gave it
    std::filesystem::path file;   // where it leads
    std::filesystem::file_status status;

    [[noreturn]] void Fail(DWORD error) const {
        throw payload::FileCreateError(support::FullPathForMessage(named), support::SystemErrorText(error));
    }
    std::filesystem::path Partial() const {
        std::filesystem::path partial = file;
        partial += L".oru-pack-partial";
        return partial;
    }
};

// The system follows the links on the way.
OutputPlace::OutputPlace(const std::filesystem::path& target, bool makeMissingFolders)
    : held_(std::make_unique<Held>()) {
    held_->named = target;
    std::error_code error;
    // weakly_canonical resolves the existing part of the path, following links, and keeps the
    // missing tail, so a target under folders not yet made still gets a full path.
    held_->file = std::filesystem::weakly_canonical(std::filesystem::absolute(target, error), error);
    if (error) throw payload::FileCreateError(support::FullPathForMessage(target), error.message());
    held_->status = std::filesystem::status(held_->file, error);
    // status gives file_type::none only when the query itself failed. A missing target comes back
    // as not_found and is handled as a normal case.
    if (held_->status.type() == std::filesystem::file_type::none) {
        throw payload::FileCreateError(support::FullPathForMessage(target), error.message());
    }
    // Only the parent folders are made. The target itself is left for CreatePartial to create.
    if (makeMissingFolders && held_->status.type() == std::filesystem::file_type::not_found) {
        std::filesystem::create_directories(held_->file.parent_path(), error);
        if (error) throw payload::FileCreateError(support::FullPathForMessage(target), error.message());
    }
}

OutputPlace::~OutputPlace() = default;

OutputPlace::Found OutputPlace::What() const {
    switch (held_->status.type()) {
        case std::filesystem::file_type::not_found:
            return Found::nothing;
        case std::filesystem::file_type::regular:
            return Found::file;
        case std::filesystem::file_type::directory:
            return Found::folder;
        default:
            return Found::special;
    }
}

std::filesystem::perms OutputPlace::Permissions() const {
    return held_->status.permissions();
}

payload::FileStream OutputPlace::CreatePartial(std::optional<std::filesystem::perms>) {
    const std::wstring name = held_->Partial().native();
    // A name of 32768 characters or more would not fit together with its terminator, so it is
    // refused as too long rather than cut.
    if (name.size() >= std::size(partialPath)) held_->Fail(ERROR_FILENAME_EXCED_RANGE);
    partialInProgress = false;
    std::wmemcpy(partialPath, name.c_str(), name.size() + 1);
    partialInProgress = true;
    // A stopped run's leftover goes; a link planted under the name is removed
    // itself, not followed.
    if (!DeleteFileW(name.c_str()) && GetLastError() != ERROR_FILE_NOT_FOUND) {
        partialInProgress = false;
        held_->Fail(GetLastError());
    }
    // CREATE_NEW fails if anything reappeared under the name after the delete.
    // FILE_FLAG_OPEN_REPARSE_POINT keeps a link from being followed. FILE_SHARE_DELETE lets the
    // control handler delete the file while it is still open.
    platform::win32::UniqueHandle handle(CreateFileW(name.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_DELETE,
                                                     nullptr, CREATE_NEW,
                                                     FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    if (!handle) {
        partialInProgress = false;
        held_->Fail(GetLastError());
    }
    const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(handle.get()), _O_WRONLY | _O_BINARY);
    if (fd < 0) {
        throw payload::FileCreateError(support::FullPathForMessage(held_->named), "Cannot open the file for writing");
    }
    handle.release();  // the descriptor owns it now
    std::FILE* file = _fdopen(fd, "wb");
    if (file == nullptr) {
        _close(fd);
        throw payload::FileCreateError(support::FullPathForMessage(held_->named), "Cannot open the file for writing");
    }
    return payload::FileStream(file);
}

void OutputPlace::PlacePartial() {
    // MOVEFILE_REPLACE_EXISTING lets the move overwrite an existing target file, and
    // MOVEFILE_WRITE_THROUGH returns only once the move is flushed. If the move throws, the flag
    // stays set, so the handler can still remove the partial.
    if (!MoveFileExW(held_->Partial().c_str(), held_->file.c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        held_->Fail(GetLastError());
    }
    partialInProgress = false;
}

// A missing partial makes the delete fail quietly; the flag is cleared either way.
void OutputPlace::RemovePartial() noexcept {
    DeleteFileW(held_->Partial().c_str());
    partialInProgress = false;
}

payload::FileStream OutputPlace::OpenSpecial() {
    return payload::FileStream(held_->file, payload::FileStream::Mode::Create);
}

void RemovePartialFileOnInterrupt() {
    SetConsoleCtrlHandler(RemovePartialAndEnd, TRUE);
}

// If either path cannot be opened, the two count as different files.
bool SameFile(const std::filesystem::path& a, const std::filesystem::path& b) {
    BY_HANDLE_FILE_INFORMATION first{};
    BY_HANDLE_FILE_INFORMATION second{};
    return FileIdentity(a, first) && FileIdentity(b, second) &&
           first.dwVolumeSerialNumber == second.dwVolumeSerialNumber && first.nFileIndexHigh == second.nFileIndexHigh &&
           first.nFileIndexLow == second.nFileIndexLow;
}

}  // namespace oru::pack
