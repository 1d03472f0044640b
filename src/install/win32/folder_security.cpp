/*
 * Creates a folder with a security descriptor built from a FolderAccess, and reads a folder's
 * owner, protection flag and access entries back into the same form. Both convert between
 * descriptor text, SID strings and system descriptors, freeing system-allocated memory through
 * LocalMemory holders. MakeFolderWith reports failures as a result with text, while
 * ReadFolderAccess and its helpers throw std::runtime_error.
 */
#include <windows.h>

#include "install/win32/folder_security.h"

#include <aclapi.h>
#include <sddl.h>

#include <memory>
#include <stdexcept>

#include "platform/win32/unique_handle.h"
#include "support/file_error_text.h"
#include "support/utf8_text.h"
#include "support/win32/local_memory.h"

namespace oru::install::win32 {
namespace {

using Result = FolderMaking::Result;

using support::win32::LocalMemory;

[[noreturn]] void Fail(DWORD error) {
    // Callers pass GetLastError at once, before any other call can change it.
    throw std::runtime_error(support::SystemErrorText(error));
}

std::wstring SidText(PSID sid) {
    wchar_t* text = nullptr;
    if (!ConvertSidToStringSidW(sid, &text)) Fail(GetLastError());
    // The holder frees the system's buffer on return, after the returned std::wstring has been
    // made from it.
    const LocalMemory<wchar_t> held(text);
    return text;
}

AccessEntry EntryOf(const ACE_HEADER& header) {
    AccessEntry entry;
    entry.flags = header.AceFlags;
    // Allowing and denying entries share one layout: header, mask, SID.
    if (header.AceType != ACCESS_ALLOWED_ACE_TYPE && header.AceType != ACCESS_DENIED_ACE_TYPE) {
        // Other entry types keep only their flags; rights and account stay at their defaults.
        entry.kind = AccessEntry::Kind::Other;
        return entry;
    }
    const auto& ace = reinterpret_cast<const ACCESS_ALLOWED_ACE&>(header);
    entry.kind = header.AceType == ACCESS_ALLOWED_ACE_TYPE ? AccessEntry::Kind::Allow : AccessEntry::Kind::Deny;
    entry.rights = ace.Mask;
    // SidStart is the first word of the SID stored inline after the mask, so its address is the
    // SID's.
    entry.account = SidText(const_cast<DWORD*>(&ace.SidStart));
    return entry;
}

}  // namespace

FolderMaking MakeFolderWith(const std::wstring& folder, const FolderAccess& access) {
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (!ConvertStringSecurityDescriptorToSecurityDescriptorW(SecurityDescriptorText(access).c_str(), SDDL_REVISION_1,
                                                              &descriptor, nullptr)) {
        return {Result::Failed, support::SystemErrorText(GetLastError())};
    }
    const LocalMemory<void> held(descriptor);
    SECURITY_ATTRIBUTES attributes{sizeof attributes, descriptor, FALSE};
    // Made means the folder got exactly this descriptor; an existing folder is reported, not
    // changed, and keeps whatever access it had.
    if (CreateDirectoryW(folder.c_str(), &attributes)) return {Result::Made, {}};
    const DWORD error = GetLastError();
    // ERROR_PATH_NOT_FOUND is read as a missing parent; any other code is Failed, each with the
    // system's text.
    const Result result = error == ERROR_ALREADY_EXISTS   ? Result::AlreadyThere
                          : error == ERROR_PATH_NOT_FOUND ? Result::ParentMissing
                                                          : Result::Failed;
    return {result, support::SystemErrorText(error)};
}

FolderAccess ReadFolderAccess(const std::wstring& path) {
    // The open follows no link and shares delete too, so reading never blocks another's delete or
    // rename.
    const platform::win32::UniqueHandle handle(
        CreateFileW(path.c_str(), READ_CONTROL, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                    OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    if (!handle) Fail(GetLastError());
    PSID owner = nullptr;
    PACL list = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    const DWORD error =
        GetSecurityInfo(handle.get(), SE_FILE_OBJECT, OWNER_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION, &owner,
                        nullptr, &list, nullptr, &descriptor);
    if (error != ERROR_SUCCESS) Fail(error);
    // owner and list point into descriptor, so both are read only while it is held.
    const LocalMemory<void> held(descriptor);
    SECURITY_DESCRIPTOR_CONTROL control = 0;
    DWORD revision = 0;
    if (!GetSecurityDescriptorControl(descriptor, &control, &revision)) Fail(GetLastError());
    FolderAccess access;
    access.owner = owner != nullptr ? SidText(owner) : std::wstring();
    access.isProtected = (control & SE_DACL_PROTECTED) != 0;
    // A null list means no access list at all, which grants everyone everything; entries stays
    // unset to tell it apart from an empty list, which grants nothing.
    if (list == nullptr) return access;
    access.entries.emplace();
    for (DWORD index = 0; index < list->AceCount; ++index) {
        void* ace = nullptr;
        if (!GetAce(list, index, &ace)) Fail(GetLastError());
        // Entries keep the list's order, which matters because the system checks them in that
        // order.
        access.entries->push_back(EntryOf(*static_cast<const ACE_HEADER*>(ace)));
    }
    return access;
}

}  // namespace oru::install::win32
