#pragma once

#include <functional>
#include <vector>

#include "install/background_runner.h"
#include "platform/win32/unique_handle.h"

namespace oru::install::win32 {

// Each work on a thread of its own; what is to follow on the user-interface
// thread is handed to post, which must be safe to call from any thread.
// Going away, it waits for the works still running, which post to a user
// interface that must outlive it.
class ThreadRunner final : public BackgroundRunner {
public:
    using Post = std::function<void(std::function<void()>)>;

    explicit ThreadRunner(Post post) : post_(std::move(post)) {}
    ~ThreadRunner() override;
    ThreadRunner(const ThreadRunner&) = delete;
    ThreadRunner& operator=(const ThreadRunner&) = delete;
    // Waits for the works started so far; for a message loop that ended
    // while one was still busy with what its owner is about to free.
    void Join();

private:
    void Start(std::function<std::function<void()>()> work) override;

    Post post_;
    std::vector<platform::win32::UniqueHandle> threads_;
};

}  // namespace oru::install::win32
