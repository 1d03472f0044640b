#pragma once

namespace oru::install {

// What the setup keeps for its whole run. The flags are false at start, set
// by the stopping of programs, never cleared.
struct RunState {
    bool OtherProgramStopped = false;
    bool ServerStopped = false;
    // What the program ends with: the installer's exit code when it failed.
    int ExitCode = 0;
};

}  // namespace oru::install
