/*
 * Pins DecideStartup's outcome for each argument and UAC and elevation state, checks that it asks
 * the elevation checks only when the answer matters, and fixes which argument RelaunchParameters
 * carries over.
 */
#include "app/startup.h"

#include <gtest/gtest.h>

#include "app/fake/fake_elevation_checks.h"

namespace oru::app {
namespace {

using FakeChecks = fake::FakeElevationChecks;

TEST(Startup, DecisionTable) {
    // In the table, without UAC the wizard runs; NOELEV in any case skips elevation; only
    // upper-case ELEV marks a relaunched copy, refused if still not elevated, while elev or any
    // other argument relaunches.
    const struct {
        const wchar_t* argument;
        bool uac;
        bool elevated;
        StartupOutcome outcome;
    } cases[] = {
        {L"", false, false, StartupOutcome::RunWizard},
        {L"", true, true, StartupOutcome::RunWizard},
        {L"", true, false, StartupOutcome::RelaunchElevated},
        {L"NOELEV", true, false, StartupOutcome::RunWizard},
        {L"noelev", true, false, StartupOutcome::RunWizard},
        {L"NoElev", true, false, StartupOutcome::RunWizard},
        {L"NOELEVX", true, false, StartupOutcome::RelaunchElevated},
        {L"ELEV", true, false, StartupOutcome::Refuse},
        {L"elev", true, false, StartupOutcome::RelaunchElevated},
        {L"ELEV", true, true, StartupOutcome::RunWizard},
        {L"ELEV", false, false, StartupOutcome::RunWizard},
        {L"afterinst", true, false, StartupOutcome::RelaunchElevated},
        {L"AFTERINST", true, true, StartupOutcome::RunWizard},
        {L"qualquer", true, false, StartupOutcome::RelaunchElevated},
    };
    for (const auto& c : cases) {
        // Narrows each wide character to char, enough for these plain ASCII arguments.
        SCOPED_TRACE(testing::Message() << "argument '" << std::string(c.argument, c.argument + wcslen(c.argument))
                                        << "' uac " << c.uac << " elevated " << c.elevated);
        FakeChecks checks(c.uac, c.elevated);
        EXPECT_EQ(DecideStartup(c.argument, checks), c.outcome);
    }
}

TEST(Startup, ChecksAreAskedOnlyWhenTheyMatter) {
    FakeChecks noelev(true, false);
    // NOELEV settles the outcome before either check is asked.
    DecideStartup(L"noelev", noelev);
    EXPECT_EQ(noelev.uacAsked, 0);
    EXPECT_EQ(noelev.elevationAsked, 0);

    FakeChecks noUac(false, false);
    DecideStartup(L"", noUac);
    EXPECT_EQ(noUac.uacAsked, 1);
    EXPECT_EQ(noUac.elevationAsked, 0) << "the token is consulted only under UAC";
}

TEST(Startup, RelaunchCarriesAfterinstOnly) {
    // afterinst is matched whole and case-insensitively and passed on in lower case; any other
    // argument is dropped.
    EXPECT_EQ(RelaunchParameters(L"ELEV", L"afterinst"), L"ELEV afterinst");
    EXPECT_EQ(RelaunchParameters(L"ELEV", L"AfterInst"), L"ELEV afterinst");
    EXPECT_EQ(RelaunchParameters(L"ELEV", L""), L"ELEV");
    EXPECT_EQ(RelaunchParameters(L"ELEV", L"NOELEVATE"), L"ELEV");
    EXPECT_EQ(RelaunchParameters(L"ELEV", L"afterinstall"), L"ELEV");
}

}  // namespace
}  // namespace oru::app
