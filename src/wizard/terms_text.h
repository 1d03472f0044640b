#pragma once

#include <string>
#include <vector>

namespace oru::wizard {

// The terms of service shown on the wizard's third page, one stored line each.
std::vector<std::wstring> TermsOfServiceLines();

}  // namespace oru::wizard
