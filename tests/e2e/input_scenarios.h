#pragma once

#include <string>

namespace e2e {

// Walks fresh copies of the wizard with the system's own mouse and keyboard
// input, as a person at the machine does, and checks where the focus, the
// pages and the program end up.
void RunRealInputScenarios(const std::wstring& exe);

}  // namespace e2e
