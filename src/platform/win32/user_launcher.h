#pragma once

#include "platform/user_launch.h"

namespace oru::platform::win32 {

// Not elevated, the program starts with this process's own token. Elevated,
// it takes the token of the desktop shell's process, which runs with the
// rights the user logged on with, once RefuseShellToken finds it a limited
// one; without a shell (SYSTEM in session 0), or with a shell window that
// any other process owns, nothing is started.
class Win32UserLauncher final : public UserLauncher {
public:
    UserLaunch StartAsUser(const std::wstring& path, const std::wstring& parameters) override;
};

}  // namespace oru::platform::win32
