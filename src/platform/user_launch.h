#pragma once

#include <string>

namespace oru::platform {

enum class UserLaunch {
    Started,
    NoDesktopShell,  // elevated with no desktop shell to take the user's rights from (SYSTEM in session 0)
    Failed,
};

// Starts a program, not waiting for it, with the rights of the user at the
// desktop: this process's own when it is not elevated, otherwise those of
// the desktop shell's process.
class UserLauncher {
public:
    virtual ~UserLauncher() = default;
    virtual UserLaunch StartAsUser(const std::wstring& path, const std::wstring& parameters) = 0;
};

}  // namespace oru::platform
