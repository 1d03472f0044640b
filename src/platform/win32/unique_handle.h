#pragma once

#include <windows.h>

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

    HANDLE get() const { return handle_; }
    explicit operator bool() const { return handle_ != nullptr; }
    // For a call that returns a handle through a pointer; only while none is held.
    HANDLE* out() { return &handle_; }

private:
    HANDLE handle_;
};

}  // namespace oru::platform::win32
