#pragma once

#include <string>

#include "install/run_state.h"
#include "platform/log.h"
#include "platform/processes.h"

namespace oru::install {

struct StopServices {
    platform::ProcessTable& processes;
    platform::WindowMessages& windows;
    platform::Sleeper& sleeper;
    platform::Log& log;
};

// Makes the running copies of a product program (a bare file name such as
// "OruAdmin.exe") end: asked first, then forced. The server program has a
// sequence of its own. Records in state whether anything was found, and
// logs what was found and what was done to it.
void StopRunningProgram(const std::wstring& name, RunState& state, StopServices& services);

}  // namespace oru::install
