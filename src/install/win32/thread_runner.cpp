#include "install/win32/thread_runner.h"

#include <windows.h>

#include <memory>

namespace oru::install::win32 {
namespace {

struct Job {
    std::function<void()> work;
    std::function<void(std::exception_ptr)> done;
    ui::UiThread& ui;
};

DWORD WINAPI RunJob(void* parameter) {
    std::unique_ptr<Job> job(static_cast<Job*>(parameter));
    std::exception_ptr error;
    try {
        job->work();
    } catch (...) {
        error = std::current_exception();
    }
    job->ui.Post([done = std::move(job->done), error] { done(error); });
    return 0;
}

}  // namespace

ThreadRunner::~ThreadRunner() {
    Join();
}

void ThreadRunner::Join() {
    for (HANDLE thread : threads_) {
        WaitForSingleObject(thread, INFINITE);
        CloseHandle(thread);
    }
    threads_.clear();
}

void ThreadRunner::Run(std::function<void()> work, std::function<void(std::exception_ptr)> done) {
    auto job = std::make_unique<Job>(Job{std::move(work), std::move(done), ui_});
    HANDLE thread = CreateThread(nullptr, 0, RunJob, job.get(), 0, nullptr);
    if (thread == nullptr) {
        // No thread to be had: the work is done here, the window waiting.
        RunJob(job.release());
        return;
    }
    job.release();
    threads_.push_back(thread);
}

}  // namespace oru::install::win32
