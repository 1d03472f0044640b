/*
 * Tests the shell owner's token in a fixed order where the first match wins: this very process,
 * then another copy of this program, then any elevated token, then integrity above medium.
 */
#include "platform/shell_token.h"

namespace oru::platform {

std::optional<ShellRefusal> RefuseShellToken(const ShellTokenFacts& facts) {
    if (facts.shellProcessId == facts.ownProcessId) return ShellRefusal::ThisProcess;
    if (facts.sameImageAsThisProgram) return ShellRefusal::AnotherSetupCopy;
    if (facts.elevationType == ElevationType::Full || facts.elevated) return ShellRefusal::ElevatedToken;
    if (facts.integrity > kMediumIntegrity) return ShellRefusal::IntegrityAboveMedium;
    return std::nullopt;
}

}  // namespace oru::platform
