#pragma once

#include <string>

namespace e2e {

// The program started with /silent or /verysilent as a deployment tool
// starts it: it asks nothing, installs, logs each step and ends with a
// documented exit code. The log goes into folder.
void RunUnattendedScenarios(const std::wstring& exe, const std::wstring& folder);

}  // namespace e2e
