#pragma once

#include <string>

namespace e2e {

// The program started as a deployment tool starts it (hidden, with no
// console, waited for with a time limit), with its own options and those of
// other setup programs: it asks nothing, installs, logs each step, one copy
// at a time, and ends with a documented exit code. The logs go into folder.
void RunUnattendedScenarios(const std::wstring& exe, const std::wstring& folder);

// How one run started as a deployment tool starts it ended, for scenarios
// kept in files of their own.
struct DeployedRun {
    bool ended = false;
    unsigned long exitCode = 0;
    // No window of the program's was ever visible.
    bool windowless = false;
    // Ended or not, and the exit code, to follow a check's words.
    std::string said;
};
DeployedRun RunDeployed(const std::wstring& exe, const std::wstring& arguments);

}  // namespace e2e
