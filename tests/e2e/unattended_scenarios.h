#pragma once

#include <string>

namespace e2e {

// The program started as a deployment tool starts it (hidden, with no
// console, waited for with a time limit), with its own options and those of
// other setup programs: it asks nothing, installs, logs each step, one copy
// at a time, and ends with a documented exit code. The logs go into folder.
void RunUnattendedScenarios(const std::wstring& exe, const std::wstring& folder);

}  // namespace e2e
