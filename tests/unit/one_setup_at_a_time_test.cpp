#include "app/one_setup_at_a_time.h"

#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/fake/recording_log.h"

namespace oru::app {
namespace {

// The named objects of one machine, with the rules Windows keeps for them:
// anyone may make a global name; only a token holding the administrators'
// group may make the private namespace, and only such a token or the system
// may open it.
struct Machine {
    std::set<std::wstring> globalNames;
    std::set<std::wstring> privateNames;
};

constexpr unsigned long kAccessDenied = 5;

class Copy final : public SetupLockObjects {
public:
    Copy(Machine& machine, bool administrator) : machine_(machine), administrator_(administrator) {}
    std::optional<unsigned long> EnterPrivateNamespace() override {
        if (!administrator_) return kAccessDenied;
        return std::nullopt;
    }
    bool TakePrivateMutex() override { return machine_.privateNames.insert(L"Installing").second; }
    bool TakeGlobalMutex() override { return machine_.globalNames.insert(L"Oru-Setup-Installing").second; }

private:
    Machine& machine_;
    bool administrator_;
};

const std::wstring kFallback =
    L"Could not make or open the setup's private namespace (Windows error 5); one setup at a time rests on a global "
    L"name, which any user can take first";

// A standard user who makes the old global name first (a mutex, say) holds
// back no administrator's copy; another administrator's copy that installs
// does. A copy without rights keeps to the global name, and says so.
TEST(OneSetupAtATime, AGlobalNameAStandardUserMadeHoldsBackNoAdministratorsCopy) {
    const struct {
        const char* name;
        std::vector<bool> earlierCopies;  // each an administrator's or not, holding the lock where it could
        bool squatted;                    // a standard user made the global name first
        bool administrator;
        bool taken;
        std::vector<std::wstring> logged;
    } cases[] = {
        {"an administrator's copy, the global name squatted", {}, true, true, true, {}},
        {"an administrator's copy, nothing held", {}, false, true, true, {}},
        {"an administrator's copy while another installs", {true}, false, true, false, {}},
        {"an administrator's copy while a copy without rights runs", {false}, false, true, true, {}},
        {"a copy without rights, nothing held", {}, false, false, true, {kFallback}},
        {"a copy without rights while another installs", {false}, false, false, false, {kFallback}},
        {"a copy without rights, the global name squatted", {}, true, false, false, {kFallback}},
    };
    for (const auto& c : cases) {
        Machine machine;
        if (c.squatted) machine.globalNames.insert(L"Oru-Setup-Installing");
        platform::fake::RecordingLog earlierLog;
        for (const bool administrator : c.earlierCopies) {
            Copy earlier(machine, administrator);
            EXPECT_TRUE(TakeSetupLock(earlier, earlierLog)) << c.name;
        }
        Copy copy(machine, c.administrator);
        platform::fake::RecordingLog log;
        EXPECT_EQ(TakeSetupLock(copy, log), c.taken) << c.name;
        EXPECT_EQ(log.lines, c.logged) << c.name;
    }
}

}  // namespace
}  // namespace oru::app
