#pragma once

#include <string>
#include <string_view>

// The decision the program entry takes before any window exists.
namespace oru::app {

enum class StartupOutcome {
    RunWizard,         // the wizard runs in this process
    RelaunchElevated,  // start this program again with administrator rights, then end
    Refuse,            // show the administrator-rights message, then end
};

// What the decision needs to know of the system; asked lazily, in order.
class ElevationChecks {
public:
    virtual ~ElevationChecks() = default;
    virtual bool IsUacActive() = 0;
    virtual bool IsProcessElevated() = 0;
};

StartupOutcome DecideStartup(std::wstring_view firstArgument, ElevationChecks& checks);

// The parameter text of the elevated relaunch: parameters, followed by
// " afterinst" when this process was started with "afterinst".
std::wstring RelaunchParameters(std::wstring_view parameters, std::wstring_view firstArgument);

}  // namespace oru::app
