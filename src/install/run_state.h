#pragma once

namespace oru::install {

// Which of the product's programs an install found running and stopped.
// false at start, set by the stopping of programs, never cleared.
struct RunState {
    bool OtherProgramStopped = false;
    bool ServerStopped = false;
};

}  // namespace oru::install
