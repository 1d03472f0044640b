#include "app/win32/unseen_windows.h"

#include <windows.h>

namespace oru::app {

std::optional<std::wstring> WhyWindowsGoUnseen() {
    DWORD session = 0;
    if (ProcessIdToSessionId(GetCurrentProcessId(), &session) && session == 0) {
        return L"this process runs in session 0, the services', which no screen shows";
    }
    // Unanswered, the station is taken as seen: a box that waits is what
    // the program always did.
    USEROBJECTFLAGS flags{};
    if (GetUserObjectInformationW(GetProcessWindowStation(), UOI_FLAGS, &flags, sizeof flags, nullptr) &&
        (flags.dwFlags & WSF_VISIBLE) == 0) {
        return L"this process's window station is not interactive, and no screen shows it";
    }
    return std::nullopt;
}

}  // namespace oru::app
