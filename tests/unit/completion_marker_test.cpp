/*
 * Checks the registry marker for a completed setup, using an in-memory registry and a recording
 * log. Marking writes the version as text and logs it escaped. Forgetting removes only that value
 * and leaves the remembered mode beside it. A registry built with false, which the test names as
 * missing administrator rights, keeps its earlier state, and the log says why. Each test makes its
 * own registry and log, so no case depends on another.
 */
#include "wizard/completion_marker.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/fake/recording_log.h"
#include "setup_completed_marker.h"

namespace oru::wizard {
namespace {

using platform::fake::MemoryRegistry;
using test::kWizardKey;
using test::SetupCompletedIn;

// True when any recorded line begins with start. Used where a log line goes on, after the fixed
// words, with a reason the test does not pin down.
bool LoggedStartingWith(const platform::fake::RecordingLog& log, const std::wstring& start) {
    return std::any_of(log.lines.begin(), log.lines.end(), [&](const std::wstring& l) { return l.starts_with(start); });
}

TEST(CompletionMarker, IsWrittenAsTextAndLogged) {
    MemoryRegistry registry;
    platform::fake::RecordingLog log;
    MarkSetupCompleted(registry, L"4.0.1", log);
    EXPECT_EQ(SetupCompletedIn(registry), L"4.0.1") << "the key made when the mode was not remembered";
    EXPECT_TRUE(
        log.Has(L"Marked the setup completed in HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\"
                L"Uninstall\\Oru (32-bit view): SetupCompleted=\"4.0.1\""));
    // The second version holds a quote and a line break. The stored value keeps them raw, but the
    // log shows them as \x22 and \n, so one value still makes one log line.
    MarkSetupCompleted(registry, L"4.1\"\n", log);
    EXPECT_EQ(SetupCompletedIn(registry), L"4.1\"\n") << "over an earlier one";
    EXPECT_TRUE(
        log.Has(L"Marked the setup completed in HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\"
                L"Uninstall\\Oru (32-bit view): SetupCompleted=\"4.1\\x22\\n\""))
        << "escaped";
}

TEST(CompletionMarker, IsForgottenLeavingTheRememberedMode) {
    MemoryRegistry registry;
    platform::fake::RecordingLog log;
    // A mode value under the same key shows that forgetting deletes only SetupCompleted, not the
    // key or its other values.
    registry.Put(kWizardKey, L"rbRede", MemoryRegistry::Dword(1));
    test::PutSetupCompleted(registry, L"4.0.1");
    ForgetSetupCompleted(registry, log);
    EXPECT_EQ(SetupCompletedIn(registry), std::nullopt);
    EXPECT_TRUE(registry.ValuesOf(kWizardKey)->contains(L"rbRede"));
    EXPECT_TRUE(
        log.Has(L"Removed any earlier SetupCompleted from HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\"
                L"Uninstall\\Oru (32-bit view) until this run completes"));

    // A registry with no such key: forgetting must not create the key just to find nothing in it.
    MemoryRegistry empty;
    ForgetSetupCompleted(empty, log);
    EXPECT_FALSE(empty.HasKey(kWizardKey)) << "no key made for nothing";
}

TEST(CompletionMarker, WithoutAdministratorRightsTheLogSaysWhy) {
    // Built with false, this registry refuses the change. The earlier marker must survive, and the
    // log line must carry the failure after its colon.
    MemoryRegistry registry(false);
    test::PutSetupCompleted(registry, L"4.0.1");
    platform::fake::RecordingLog log;
    ForgetSetupCompleted(registry, log);
    EXPECT_EQ(SetupCompletedIn(registry), L"4.0.1");
    EXPECT_TRUE(
        LoggedStartingWith(log,
                           L"Could not remove SetupCompleted from HKLM\\Software\\Microsoft\\Windows\\"
                           L"CurrentVersion\\Uninstall\\Oru; an earlier run's marker may stay if this one fails: "));
    // Marking in a refusing registry leaves no marker. Unlike the success line, the failure line
    // names the key without the 32-bit view note.
    MemoryRegistry fresh(false);
    MarkSetupCompleted(fresh, L"4.0.1", log);
    EXPECT_EQ(SetupCompletedIn(fresh), std::nullopt);
    EXPECT_TRUE(LoggedStartingWith(
        log,
        L"Could not mark the setup completed in HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Oru: "));
}

}  // namespace
}  // namespace oru::wizard
