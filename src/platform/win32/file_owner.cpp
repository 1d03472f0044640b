/*
 * Reads a file or folder's owner SID through its handle and compares it with an account.
 */
#include "platform/win32/file_owner.h"

#include <aclapi.h>

#include "support/win32/local_memory.h"

namespace oru::platform::win32 {

std::vector<std::uint8_t> OwnerOf(HANDLE handle) {
    PSID owner = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (GetSecurityInfo(handle, SE_FILE_OBJECT, OWNER_SECURITY_INFORMATION, &owner, nullptr, nullptr, nullptr,
                        &descriptor) != ERROR_SUCCESS) {
        return {};
    }
    // owner points inside the descriptor that GetSecurityInfo allocated, so the SID bytes are
    // copied out before held frees it on return.
    const support::win32::LocalMemory<void> held(descriptor);
    const auto* bytes = static_cast<const std::uint8_t*>(owner);
    std::vector<std::uint8_t> sid(bytes, bytes + GetLengthSid(owner));
    return sid;
}

bool OwnedBy(HANDLE handle, PSID account) {
    std::vector<std::uint8_t> owner = OwnerOf(handle);
    return !owner.empty() && EqualSid(owner.data(), account);
}

}  // namespace oru::platform::win32
