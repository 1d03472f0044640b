#pragma once

#include "install/background_runner.h"
#include "ui/application.h"

namespace oru::install::win32 {

// Each work on a thread of its own; its outcome is posted to the
// user-interface thread.
class ThreadRunner final : public BackgroundRunner {
public:
    explicit ThreadRunner(ui::UiThread& ui) : ui_(ui) {}
    void Run(std::function<void()> work, std::function<void(std::exception_ptr)> done) override;

private:
    ui::UiThread& ui_;
};

}  // namespace oru::install::win32
