#include "install/win32/held_folder.h"

#include <sddl.h>
#include <winternl.h>

#include "install/installer_file_error.h"
#include "payload/errors.h"
#include "support/file_error_text.h"
#include "support/utf8_text.h"
#include "support/win32/local_memory.h"

namespace oru::install::win32 {
namespace {

constexpr const wchar_t* kAdminOnly = L"O:BAD:P(A;OICI;FA;;;SY)(A;OICI;FA;;;BA)";

[[noreturn]] void Fail(const std::wstring& path, DWORD error) {
    throw payload::FileCreateError(support::WideToUtf8(path), support::SystemErrorText(error));
}

// The name the kernel knows a drive-letter or \\server\share path by.
std::wstring NtPath(const std::wstring& path) {
    if (path.starts_with(L"\\\\?\\")) return L"\\??\\" + path.substr(4);
    if (path.starts_with(L"\\\\")) return L"\\??\\UNC\\" + path.substr(2);
    return L"\\??\\" + path;
}

}  // namespace

HeldFolder::HeldFolder(std::wstring path, bool adminOnly) : path_(std::move(path)) {
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (adminOnly &&
        !ConvertStringSecurityDescriptorToSecurityDescriptorW(kAdminOnly, SDDL_REVISION_1, &descriptor, nullptr)) {
        Fail(path_, GetLastError());
    }
    const support::win32::LocalMemory<void> heldDescriptor(descriptor);
    // Made and opened in one call: CreateDirectoryW would leave a moment in
    // which someone else could remove the new folder and put their own there.
    std::wstring ntPath = NtPath(path_);
    UNICODE_STRING name{static_cast<USHORT>(ntPath.size() * sizeof(wchar_t)),
                        static_cast<USHORT>(ntPath.size() * sizeof(wchar_t)), ntPath.data()};
    OBJECT_ATTRIBUTES attributes;
    InitializeObjectAttributes(&attributes, &name, OBJ_CASE_INSENSITIVE, nullptr, descriptor);
    IO_STATUS_BLOCK status{};
    const NTSTATUS created = NtCreateFile(
        handle_.out(), FILE_LIST_DIRECTORY | FILE_TRAVERSE | FILE_READ_ATTRIBUTES | DELETE | SYNCHRONIZE, &attributes,
        &status, nullptr, FILE_ATTRIBUTE_NORMAL, FILE_SHARE_READ | FILE_SHARE_WRITE, FILE_CREATE,
        FILE_DIRECTORY_FILE | FILE_SYNCHRONOUS_IO_NONALERT | FILE_OPEN_REPARSE_POINT, nullptr, 0);
    if (!NT_SUCCESS(created)) {
        *handle_.out() = nullptr;
        Fail(path_, RtlNtStatusToDosError(created));
    }
    BY_HANDLE_FILE_INFORMATION info{};
    if (!GetFileInformationByHandle(handle_.get(), &info) ||
        (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
        MarkForRemoval();
        throw InstallerFileError(support::WideToUtf8(path_), InstallerFileFault::NotPlainFolder);
    }
}

HeldFolder::~HeldFolder() {
    MarkForRemoval();
}

void HeldFolder::MarkForRemoval() {
    // Marked for deletion through the handle that holds it and gone when
    // that handle closes: a removal by path, after closing, would leave a
    // moment in which someone could rename the emptied folder away and
    // leave their own in its place. A folder still holding something stays,
    // for the next run's removal of leftovers.
    FILE_DISPOSITION_INFO disposition{TRUE};
    SetFileInformationByHandle(handle_.get(), FileDispositionInfo, &disposition, sizeof disposition);
}

}  // namespace oru::install::win32
