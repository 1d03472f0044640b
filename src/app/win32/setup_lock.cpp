#include "app/win32/setup_lock.h"

#include <sddl.h>

#include <string>
#include <utility>

#include "support/win32/local_memory.h"
#include "ui/win32/container_window.h"
#include "wizard/frm_pri.h"

namespace oru::app {
namespace {

using platform::win32::UniqueHandle;

constexpr wchar_t kNamespaceName[] = L"Oru-Setup";
constexpr wchar_t kLockName[] = L"Oru-Setup\\Installing";
// Any user may make a name here first, and so hold back every install.
constexpr wchar_t kGlobalLockName[] = L"Global\\Oru-Setup-Installing";
constexpr wchar_t kAdministratorsAndSystem[] = L"D:P(A;;GA;;;BA)(A;;GA;;;SY)";

// A boundary named for the setup whose only SID is the administrators'.
class AdministratorsBoundary {
public:
    AdministratorsBoundary() : handle_(CreateBoundaryDescriptorW(kNamespaceName, 0)) {
        BYTE administrators[SECURITY_MAX_SID_SIZE];
        DWORD size = sizeof administrators;
        if (handle_ != nullptr && (!CreateWellKnownSid(WinBuiltinAdministratorsSid, nullptr, administrators, &size) ||
                                   !AddSIDToBoundaryDescriptor(&handle_, administrators))) {
            const DWORD error = GetLastError();
            DeleteBoundaryDescriptor(std::exchange(handle_, nullptr));
            SetLastError(error);
        }
    }
    ~AdministratorsBoundary() {
        if (handle_ != nullptr) DeleteBoundaryDescriptor(handle_);
    }
    AdministratorsBoundary(const AdministratorsBoundary&) = delete;
    AdministratorsBoundary& operator=(const AdministratorsBoundary&) = delete;
    HANDLE get() const { return handle_; }

private:
    HANDLE handle_;
};

// Open only to the administrators and the system; freed when it goes out of scope.
class AdministratorsOnly {
public:
    AdministratorsOnly() {
        PSECURITY_DESCRIPTOR made = nullptr;
        if (ConvertStringSecurityDescriptorToSecurityDescriptorW(kAdministratorsAndSystem, SDDL_REVISION_1, &made,
                                                                 nullptr)) {
            descriptor_.reset(made);
            attributes_.lpSecurityDescriptor = made;
        }
    }
    AdministratorsOnly(const AdministratorsOnly&) = delete;
    AdministratorsOnly& operator=(const AdministratorsOnly&) = delete;
    // Nothing when the descriptor could not be made.
    SECURITY_ATTRIBUTES* get() { return descriptor_ != nullptr ? &attributes_ : nullptr; }

private:
    support::win32::LocalMemory<void> descriptor_;
    SECURITY_ATTRIBUTES attributes_{sizeof attributes_, nullptr, FALSE};
};

// The mutex under name: false when another copy holds it, or when it is
// made by a copy running as another account (SYSTEM), which gave this one
// no access to it. Any other failure to make it leaves the installation as
// it was before there was a lock, rather than stopping it.
bool TakeMutex(const wchar_t* name, SECURITY_ATTRIBUTES* security, UniqueHandle& held) {
    UniqueHandle mutex(CreateMutexW(security, FALSE, name));
    const DWORD error = GetLastError();
    if (!mutex) return error != ERROR_ACCESS_DENIED;
    if (error == ERROR_ALREADY_EXISTS) return false;
    held = std::move(mutex);
    return true;
}

}  // namespace

SetupLock::~SetupLock() {
    // The mutex's name lives in the namespace: the mutex goes first.
    mutex_ = UniqueHandle();
    if (namespace_ != nullptr) ClosePrivateNamespace(namespace_, 0);
}

std::optional<unsigned long> SetupLock::EnterPrivateNamespace() {
    const AdministratorsBoundary boundary;
    AdministratorsOnly security;
    if (boundary.get() == nullptr || security.get() == nullptr) return GetLastError();
    // The copy that made it may end, and the namespace go, between a refused
    // make and the open: then it is made again.
    DWORD error = ERROR_PATH_NOT_FOUND;
    for (int attempt = 0; attempt < 3; ++attempt) {
        if ((namespace_ = CreatePrivateNamespaceW(security.get(), boundary.get(), kNamespaceName)) != nullptr) {
            return std::nullopt;
        }
        if ((error = GetLastError()) != ERROR_ALREADY_EXISTS) return error;
        if ((namespace_ = OpenPrivateNamespaceW(boundary.get(), kNamespaceName)) != nullptr) return std::nullopt;
        error = GetLastError();
    }
    return error;
}

bool SetupLock::TakePrivateMutex() {
    AdministratorsOnly security;
    return TakeMutex(kLockName, security.get(), mutex_);
}

bool SetupLock::TakeGlobalMutex() {
    return TakeMutex(kGlobalLockName, nullptr, mutex_);
}

void BringRunningCopyToFront() {
    EnumWindows(
        [](HWND window, LPARAM) CALLBACK -> BOOL {
            DWORD owner = 0;
            GetWindowThreadProcessId(window, &owner);
            wchar_t windowClass[32] = {};
            wchar_t title[64] = {};
            GetClassNameW(window, windowClass, static_cast<int>(std::size(windowClass)));
            GetWindowTextW(window, title, static_cast<int>(std::size(title)));
            if (owner == GetCurrentProcessId() || !IsWindowVisible(window) ||
                std::wstring(windowClass) != ui::win32::kContainerClass ||
                std::wstring(title) != wizard::kApplicationTitle) {
                return TRUE;
            }
            if (IsIconic(window)) ShowWindow(window, SW_RESTORE);
            SetForegroundWindow(window);
            return FALSE;
        },
        0);
}

}  // namespace oru::app
