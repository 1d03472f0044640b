#pragma once

#include <vector>

#include "install/background_runner.h"
#include "ui/application.h"

namespace oru::install::win32 {

// Each work on a thread of its own; its outcome is posted to the
// user-interface thread. Going away, it waits for the works still running,
// which post to a ui that must outlive it.
class ThreadRunner final : public BackgroundRunner {
public:
    explicit ThreadRunner(ui::UiThread& ui) : ui_(ui) {}
    ~ThreadRunner() override;
    ThreadRunner(const ThreadRunner&) = delete;
    ThreadRunner& operator=(const ThreadRunner&) = delete;
    void Run(std::function<void()> work, std::function<void(std::exception_ptr)> done) override;
    // Waits for the works started so far; for a message loop that ended
    // while one was still busy with what its owner is about to free.
    void Join();

private:
    ui::UiThread& ui_;
    std::vector<void*> threads_;
};

}  // namespace oru::install::win32
