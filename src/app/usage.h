#pragma once

#include <string>

namespace oru::app {

// The options, where the logs go and the exit codes, as /? shows them.
// installerVersion: the carried installer's, empty when the build did not
// record it.
std::wstring UsageText(const std::wstring& installerVersion);

// A command line the program could not take, shown before the usage.
std::wstring BadArgumentText(const std::wstring& argument, const std::wstring& installerVersion);

}  // namespace oru::app
