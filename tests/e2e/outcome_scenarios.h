#pragma once

#include <string>

namespace e2e {

// How an unattended run's end reaches a deployment tool besides its exit
// code, and when it refuses to install: the marker its detection rule
// reads, a restart the product's installer needs, a newer version already
// installed. The logs go into folder.
void RunOutcomeScenarios(const std::wstring& exe, const std::wstring& folder);

}  // namespace e2e
