#pragma once

#include <string>

namespace e2e {

// An installation whose installer takes several seconds: meanwhile the
// window answers, shows its progress and refuses to close; then it ends as
// usual. Saves a picture of the progress in shots.
void RunLongInstallScenario(const std::wstring& exe, const std::wstring& shots);

}  // namespace e2e
