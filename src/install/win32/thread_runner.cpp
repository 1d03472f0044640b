/*
 * Runs each work on a thread of its own and hands the function it returns to post from there. The
 * handles are kept so that Join, which the destructor also runs, can wait for every thread.
 */
#include "install/win32/thread_runner.h"

#include <windows.h>

#include <memory>

namespace oru::install::win32 {
namespace {

struct Job {
    std::function<std::function<void()>()> work;
    // Refers to the runner's own post_, so the runner must outlive the thread, as its destructor's
    // Join makes sure.
    const ThreadRunner::Post& post;
};

DWORD WINAPI RunJob(void* parameter) {
    std::unique_ptr<Job> job(static_cast<Job*>(parameter));
    job->post(job->work());
    return 0;
}

}  // namespace

ThreadRunner::~ThreadRunner() {
    Join();
}

void ThreadRunner::Join() {
    for (const platform::win32::UniqueHandle& thread : threads_) WaitForSingleObject(thread.get(), INFINITE);
    threads_.clear();
}

void ThreadRunner::Start(std::function<std::function<void()>()> work) {
    auto job = std::make_unique<Job>(Job{std::move(work), post_});
    HANDLE thread = CreateThread(nullptr, 0, RunJob, job.get(), 0, nullptr);
    if (thread == nullptr) {
        // No thread to be had: the work is done here, the window waiting.
        RunJob(job.release());
        return;
    }
    job.release();
    threads_.emplace_back(thread);
}

}  // namespace oru::install::win32
