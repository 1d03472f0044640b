#pragma once

#include <string>

#include "platform/shell_token.h"

namespace oru::platform {

struct UserLaunch {
    enum class Outcome {
        Started,
        NoDesktopShell,   // elevated with no desktop shell to take the user's rights from (SYSTEM in session 0)
        ShellNotLimited,  // the shell window's owner has no limited token of the user: see refusal
        Failed,
    };
    Outcome outcome = Outcome::Failed;
    ShellRefusal refusal = ShellRefusal::ThisProcess;  // for ShellNotLimited only
};

// Starts a program, not waiting for it, with the rights of the user at the
// desktop: this process's own when it is not elevated, otherwise those of
// the desktop shell's process, when its token is a limited one.
class UserLauncher {
public:
    virtual ~UserLauncher() = default;
    virtual UserLaunch StartAsUser(const std::wstring& path, const std::wstring& parameters) = 0;
};

}  // namespace oru::platform
