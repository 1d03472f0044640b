#pragma once

#include <exception>

namespace oru::support {

// Runs a step that is not essential: any failure is swallowed without a word,
// and whatever the step did before failing stands.
template <typename Step>
void IgnoreFailures(Step&& step) noexcept {
    try {
        step();
    } catch (...) {
    }
}

}  // namespace oru::support
