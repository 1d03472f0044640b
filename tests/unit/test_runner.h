#pragma once

#include <deque>
#include <exception>
#include <functional>
#include <utility>

#include "install/background_runner.h"

namespace oru::test {

// Runs each background part and its ending at once, as if the worker were
// instant; while held, one at a time when the test says.
struct TestRunner final : install::BackgroundRunner {
    void Run(std::function<void()> work, std::function<void(std::exception_ptr)> done) override {
        pending.emplace_back(std::move(work), std::move(done));
        if (!held) {
            while (Next()) {
            }
        }
    }
    // Runs the oldest waiting part and its ending; false when none waits.
    bool Next() {
        if (pending.empty()) return false;
        auto [work, done] = std::move(pending.front());
        pending.pop_front();
        std::exception_ptr error;
        try {
            work();
        } catch (...) {
            error = std::current_exception();
        }
        done(error);
        return true;
    }
    bool held = false;
    std::deque<std::pair<std::function<void()>, std::function<void(std::exception_ptr)>>> pending;
};

}  // namespace oru::test
