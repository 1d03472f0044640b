#pragma once

#include <string>

namespace e2e {

// The program's life beside a deployment tool that gives up on it: killed on
// its time-out and started again, it leaves no installer running and never
// runs two at once; the logs go into folder. demoInstaller is the product
// installer the program carries, run by hand as an older setup left it.
void RunLifecycleScenarios(const std::wstring& exe, const std::wstring& demoInstaller, const std::wstring& folder);

}  // namespace e2e
