#pragma once

#include <string>

namespace e2e {

// What administrators write for other setup programs out of habit, started
// as a deployment tool starts the program: Windows Installer's levels of
// silence and its way of naming the log, Inno Setup's switches for the
// product installer itself; and a run on a window station nobody sees, where
// no box may wait for an answer. The logs go into folder.
void RunCommandLineScenarios(const std::wstring& exe, const std::wstring& folder);

}  // namespace e2e
