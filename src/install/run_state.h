#pragma once

namespace oru::install {

// What the setup keeps for its whole run: false at start, set by the
// stopping of programs, never cleared.
struct RunState {
    bool OtherProgramStopped = false;
    bool ServerStopped = false;
};

}  // namespace oru::install
