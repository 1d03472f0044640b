/*
 * Tables the facts the elevated setup gathers about the shell window owner's token and the refusal
 * RefuseShellToken must give, or none when the product may start. The expectations fix a
 * precedence: being this very process outranks all else, another copy of the setup outranks the
 * token, and an elevated token, or any full one even when it says it is not elevated, outranks the
 * integrity level.
 */
#include "platform/shell_token.h"

#include <optional>

#include <gtest/gtest.h>

namespace oru::platform {
namespace {

// Integrity values for the cases: a limited token at kLow is let through, while kHigh and kSystem
// are refused as above medium.
constexpr unsigned long kLow = 0x1000;
constexpr unsigned long kHigh = 0x3000;
constexpr unsigned long kSystem = 0x4000;
// Process ids that only need to differ; a case giving kSetup in both id fields stands for this
// very process.
constexpr unsigned long kSetup = 100;
constexpr unsigned long kExplorer = 200;

// The shell window's owner as the elevated setup finds it, whoever made that
// window the shell's: only a limited token of a program other than the setup
// may start the product.
TEST(ShellToken, OnlyALimitedTokenOfAnotherProgramStartsTheProduct) {
    const struct {
        const char* name;
        ShellTokenFacts facts;
        // Empty when the product may start.
        std::optional<ShellRefusal> refusal;
    } cases[] = {
        {"UAC's limited token of the user's shell",
         {ElevationType::Limited, false, kMediumIntegrity, kExplorer, kSetup, false},
         std::nullopt},
        {"a standard user's token, with UAC off",
         {ElevationType::Default, false, kMediumIntegrity, kExplorer, kSetup, false},
         std::nullopt},
        {"a limited token at low integrity",
         {ElevationType::Limited, false, kLow, kExplorer, kSetup, false},
         std::nullopt},
        {"UAC's full token", {ElevationType::Full, true, kHigh, kExplorer, kSetup, false}, ShellRefusal::ElevatedToken},
        {"a full token that says it is not elevated",
         {ElevationType::Full, false, kMediumIntegrity, kExplorer, kSetup, false},
         ShellRefusal::ElevatedToken},
        {"an administrator's token with UAC off, or the built-in Administrator's",
         {ElevationType::Default, true, kHigh, kExplorer, kSetup, false},
         ShellRefusal::ElevatedToken},
        {"a default token elevated, whatever its integrity",
         {ElevationType::Default, true, kMediumIntegrity, kExplorer, kSetup, false},
         ShellRefusal::ElevatedToken},
        {"a token at high integrity",
         {ElevationType::Limited, false, kHigh, kExplorer, kSetup, false},
         ShellRefusal::IntegrityAboveMedium},
        {"a token at system integrity",
         {ElevationType::Default, false, kSystem, kExplorer, kSetup, false},
         ShellRefusal::IntegrityAboveMedium},
        {"this very process", {ElevationType::Full, true, kHigh, kSetup, kSetup, true}, ShellRefusal::ThisProcess},
        {"this very process, whatever its token says",
         {ElevationType::Limited, false, kMediumIntegrity, kSetup, kSetup, false},
         ShellRefusal::ThisProcess},
        {"another copy of the setup, elevated",
         {ElevationType::Full, true, kHigh, kExplorer, kSetup, true},
         ShellRefusal::AnotherSetupCopy},
        {"another copy of the setup with limited rights",
         {ElevationType::Limited, false, kMediumIntegrity, kExplorer, kSetup, true},
         ShellRefusal::AnotherSetupCopy},
    };
    for (const auto& c : cases) {
        // Compares optionals, so an unexpected refusal and an unexpected pass both fail, named by
        // the case.
        EXPECT_EQ(RefuseShellToken(c.facts), c.refusal) << c.name;
    }
}

}  // namespace
}  // namespace oru::platform
