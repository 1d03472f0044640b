/*
 * Checks addApplicationToFirewall against a fake automation that records each object creation,
 * property read or set, method call and release as a line of text, plus a recording log. The first
 * test fixes the exact sequence: firewall manager, local policy, current profile, then a new
 * authorized-application object whose five properties are set before it is added to the profile's
 * collection, with every object released in reverse order. The other two make the fake fail at a
 * chosen call: an ordinary error must give false, one log line and only releases afterwards, while
 * an error of another kind must propagate.
 */
#include "install/firewall.h"

#include <stdexcept>

#include <gtest/gtest.h>

#include "platform/fake/recording_automation.h"
#include "platform/fake/recording_log.h"

namespace oru::install {
namespace {

using FakeAutomation = platform::fake::RecordingAutomation;

TEST(Firewall, SetsThePropertiesInOrderAndReleasesEverything) {
    FakeAutomation automation;
    platform::fake::RecordingLog log;
    EXPECT_TRUE(addApplicationToFirewall(L"Oru Servidor", L"C:\\Oru\\OruServ.exe", automation, log));
    // The log doubles each backslash of the path, while the property set below records it as
    // given, so only the log's quoting escapes the path.
    EXPECT_EQ(log.lines,
              std::vector<std::wstring>{L"Firewall entry \"Oru Servidor\" for \"C:\\\\Oru\\\\OruServ.exe\": added"});
    EXPECT_EQ(automation.calls, (std::vector<std::wstring>{
                                    L"create HNetCfg.FwMgr",
                                    L"HNetCfg.FwMgr.LocalPolicy",
                                    L"LocalPolicy.CurrentProfile",
                                    L"create HNetCfg.FwAuthorizedApplication",
                                    L"HNetCfg.FwAuthorizedApplication.ProcessImageFileName=\"C:\\Oru\\OruServ.exe\"",
                                    L"HNetCfg.FwAuthorizedApplication.Name=\"Oru Servidor\"",
                                    L"HNetCfg.FwAuthorizedApplication.Scope=0",
                                    L"HNetCfg.FwAuthorizedApplication.IpVersion=2",
                                    L"HNetCfg.FwAuthorizedApplication.Enabled=true",
                                    L"CurrentProfile.AuthorizedApplications",
                                    L"AuthorizedApplications.Add(HNetCfg.FwAuthorizedApplication)",
                                    L"release AuthorizedApplications",
                                    L"release HNetCfg.FwAuthorizedApplication",
                                    L"release CurrentProfile",
                                    L"release LocalPolicy",
                                    L"release HNetCfg.FwMgr",
                                }));
}

TEST(Firewall, AnOrdinaryErrorEndsTheCallQuietlyAndTheNextEntryIsStillTried) {
    FakeAutomation automation;
    // failAt names the recorded call at which the fake fails. By the Scope set, four objects exist
    // (manager, policy, profile and the new application), which is why exactly four releases are
    // expected below.
    automation.failAt = L"HNetCfg.FwAuthorizedApplication.Scope=0";
    platform::fake::RecordingLog log;
    // Starts true so that EXPECT_FALSE proves the call's own result was assigned and is not a
    // leftover.
    bool added = true;
    EXPECT_NO_THROW(added = addApplicationToFirewall(L"Oru Servidor", L"C:\\Oru\\OruServ.exe", automation, log));
    EXPECT_FALSE(added) << "whoever registers it is told";
    EXPECT_EQ(log.lines, std::vector<std::wstring>{
                             L"Firewall entry \"Oru Servidor\" for \"C:\\\\Oru\\\\OruServ.exe\": not added: refused"});
    const auto failedAt = std::find(automation.calls.begin(), automation.calls.end(), automation.failAt);
    ASSERT_NE(failedAt, automation.calls.end());
    // Once the failing call is recorded, every later call must begin with "release ", so nothing
    // more is set or added after the error.
    for (auto it = failedAt + 1; it != automation.calls.end(); ++it) {
        EXPECT_EQ(it->rfind(L"release ", 0), 0u)
            << "after the failure only releases: " << std::string(it->begin(), it->end());
    }
    EXPECT_EQ(std::count_if(automation.calls.begin(), automation.calls.end(),
                            [](const std::wstring& c) { return c.rfind(L"release ", 0) == 0; }),
              4)
        << "every object made so far is released";

    // Reusing the same fake with failAt cleared shows that one failure does not keep the next
    // entry from reaching its Name property.
    automation.calls.clear();
    automation.failAt.clear();
    addApplicationToFirewall(L"Oru Admin", L"C:\\Oru\\OruAdmin.exe", automation, log);
    EXPECT_NE(std::find(automation.calls.begin(), automation.calls.end(),
                        L"HNetCfg.FwAuthorizedApplication.Name=\"Oru Admin\""),
              automation.calls.end());
}

TEST(Firewall, ErrorsOfAnotherKindPassOn) {
    FakeAutomation automation;
    // With foreignError the fake throws an int at the manager's creation, and EXPECT_THROW
    // requires that int to leave addApplicationToFirewall uncaught.
    automation.failAt = L"create HNetCfg.FwMgr";
    automation.foreignError = true;
    platform::NullLog log;
    EXPECT_THROW(addApplicationToFirewall(L"Oru Admin", L"C:\\Oru\\OruAdmin.exe", automation, log), int);
}

}  // namespace
}  // namespace oru::install
