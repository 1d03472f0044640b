#pragma once

#include <exception>
#include <functional>

namespace oru::install {

// Runs the long parts of the install step away from the user-interface
// thread, so that the window keeps answering, and hands the outcome back.
class BackgroundRunner {
public:
    virtual ~BackgroundRunner() = default;
    // Runs work on another thread, then done on the user-interface thread
    // with what work threw (null when it returned). work must touch no
    // control; done may.
    virtual void Run(std::function<void()> work, std::function<void(std::exception_ptr)> done) = 0;
};

}  // namespace oru::install
