#pragma once

#include <exception>
#include <functional>
#include <utility>
#include <variant>

namespace oru::install {

// What a piece of work ended with: the value it returned, or what it threw.
template <typename T>
class Outcome {
public:
    static Outcome Of(const std::function<T()>& work) {
        try {
            return Outcome(work());
        } catch (...) {
            return Outcome(std::current_exception());
        }
    }
    explicit Outcome(T value) : result_(std::move(value)) {}
    explicit Outcome(std::exception_ptr error) : result_(std::move(error)) {}

    bool Failed() const { return std::holds_alternative<std::exception_ptr>(result_); }
    // Null when the work returned.
    std::exception_ptr Error() const { return Failed() ? std::get<std::exception_ptr>(result_) : nullptr; }
    // Only when the work returned.
    T& Value() { return std::get<T>(result_); }

private:
    std::variant<T, std::exception_ptr> result_;
};

// Runs the long parts of an install away from the user-interface thread, so
// that the window keeps answering, and hands the outcome back.
class BackgroundRunner {
public:
    virtual ~BackgroundRunner() = default;

    // Runs work on another thread, then done on the user-interface thread
    // with its outcome. work must touch no control; done may.
    template <typename T>
    void Run(std::function<T()> work, std::function<void(Outcome<T>)> done) {
        Start([work = std::move(work), done = std::move(done)]() -> std::function<void()> {
            // Handed on, not copied: what the work made has one owner.
            return [done, outcome = Outcome<T>::Of(work)]() mutable { done(std::move(outcome)); };
        });
    }

protected:
    // Calls work on another thread, then what it returned on the
    // user-interface thread. work does not throw.
    virtual void Start(std::function<std::function<void()>()> work) = 0;
};

}  // namespace oru::install
