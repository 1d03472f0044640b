#pragma once

#include <windows.h>

#include <utility>

namespace oru::platform::win32 {

// A kernel handle closed when it goes out of scope. INVALID_HANDLE_VALUE,
// which some calls return for none, is held as none.
class UniqueHandle {
public:
    explicit UniqueHandle(HANDLE handle = nullptr) : handle_(handle == INVALID_HANDLE_VALUE ? nullptr : handle) {}
    ~UniqueHandle() {
        if (handle_ != nullptr) CloseHandle(handle_);
    }
    UniqueHandle(const UniqueHandle&) = delete;
    UniqueHandle& operator=(const UniqueHandle&) = delete;
    UniqueHandle(UniqueHandle&& other) noexcept : handle_(std::exchange(other.handle_, nullptr)) {}
    UniqueHandle& operator=(UniqueHandle&& other) noexcept {
        UniqueHandle taken(std::move(other));
        std::swap(handle_, taken.handle_);
        return *this;
    }

    HANDLE get() const { return handle_; }
    // Gives the handle to a new owner, which closes it.
    HANDLE release() { return std::exchange(handle_, nullptr); }
    explicit operator bool() const { return handle_ != nullptr; }
    // For a call that returns a handle through a pointer; only while none is held.
    HANDLE* out() { return &handle_; }

private:
    HANDLE handle_;
};

// The process and thread handles that CreateProcess and its kin return.
struct StartedProcess {
    explicit StartedProcess(const PROCESS_INFORMATION& started) : process(started.hProcess), thread(started.hThread) {}
    UniqueHandle process;
    UniqueHandle thread;
};

}  // namespace oru::platform::win32
