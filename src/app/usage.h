#pragma once

#include <string>

namespace oru::app {

// The options and exit codes, as /? shows them.
std::wstring UsageText();

// A command line the program could not take, shown before the usage.
std::wstring BadArgumentText(const std::wstring& argument);

}  // namespace oru::app
