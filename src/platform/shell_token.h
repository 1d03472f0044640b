#pragma once

#include <optional>

// Whether the token of the process that owns the desktop's shell window may
// start the product for the user. Any process of the user can name any
// window the shell's (SetShellWindow), the elevated setup's own included, so
// the owner's token is judged before it is used: the shell of a user at the
// desktop runs with limited rights, and never as a setup program.
namespace oru::platform {

// The token's TOKEN_ELEVATION_TYPE.
enum class ElevationType { Default, Full, Limited };

// Mandatory integrity levels, as the last part of the label's SID.
inline constexpr unsigned long kMediumIntegrity = 0x2000;

struct ShellTokenFacts {
    ElevationType elevationType = ElevationType::Default;
    // TokenElevation: true for UAC's full token, and for an administrator's
    // token where UAC is off (whose type is Default).
    bool elevated = false;
    unsigned long integrity = 0;
    unsigned long shellProcessId = 0;
    unsigned long ownProcessId = 0;
    // The shell's process runs the same executable file as this one.
    bool sameImageAsThisProgram = false;
};

enum class ShellRefusal {
    ThisProcess,
    AnotherSetupCopy,
    ElevatedToken,
    IntegrityAboveMedium,
};

// Nothing when the token is a limited one of another program.
std::optional<ShellRefusal> RefuseShellToken(const ShellTokenFacts& facts);

}  // namespace oru::platform
