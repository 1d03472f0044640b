#include "app/win32/setup_lock.h"

#include <string>

#include "ui/win32/container_window.h"
#include "wizard/frm_pri.h"

namespace oru::app {
namespace {

constexpr wchar_t kLockName[] = L"Global\\Oru-Setup-Installing";

}  // namespace

bool SetupLock::Take() {
    platform::win32::UniqueHandle mutex(CreateMutexW(nullptr, FALSE, kLockName));
    const DWORD error = GetLastError();
    // Refused: made by a copy running as another account (SYSTEM), which
    // gave this one no access to it. Any other failure to make it leaves the
    // installation as it was before there was a lock, rather than stopping it.
    if (!mutex) return error != ERROR_ACCESS_DENIED;
    if (error == ERROR_ALREADY_EXISTS) return false;
    mutex_ = std::move(mutex);
    return true;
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
