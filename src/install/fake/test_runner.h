#pragma once

#include <deque>
#include <functional>

#include "install/background_runner.h"

namespace oru::install::fake {

// Runs each background part and its ending at once, as if the worker were
// instant; while held, one at a time when the test says.
struct TestRunner final : BackgroundRunner {
    // Runs the oldest waiting part and its ending; false when none waits.
    bool Next() {
        if (pending.empty()) return false;
        auto work = std::move(pending.front());
        pending.pop_front();
        work()();
        return true;
    }
    bool held = false;
    std::deque<std::function<std::function<void()>()>> pending;

private:
    void Start(std::function<std::function<void()>()> work) override {
        pending.push_back(std::move(work));
        if (!held) {
            while (Next()) {
            }
        }
    }
};

}  // namespace oru::install::fake
