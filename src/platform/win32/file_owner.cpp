#include "platform/win32/file_owner.h"

#include <aclapi.h>

namespace oru::platform::win32 {

bool OwnedBy(HANDLE handle, PSID account) {
    PSID owner = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (GetSecurityInfo(handle, SE_FILE_OBJECT, OWNER_SECURITY_INFORMATION, &owner, nullptr, nullptr, nullptr,
                        &descriptor) != ERROR_SUCCESS) {
        return false;
    }
    const bool owned = EqualSid(owner, account) != FALSE;
    LocalFree(descriptor);
    return owned;
}

}  // namespace oru::platform::win32
