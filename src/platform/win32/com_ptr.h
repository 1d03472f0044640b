#pragma once

#include <unknwn.h>

#include <utility>

namespace oru::platform::win32 {

// One reference to a COM object, released when it goes out of scope.
template <typename T>
class ComPtr {
public:
    ComPtr() = default;
    // Takes over a reference the caller holds (a new object's first one).
    explicit ComPtr(T* pointer) : pointer_(pointer) {}
    ~ComPtr() { reset(); }
    ComPtr(const ComPtr&) = delete;
    ComPtr& operator=(const ComPtr&) = delete;
    ComPtr(ComPtr&& other) noexcept : pointer_(std::exchange(other.pointer_, nullptr)) {}
    ComPtr& operator=(ComPtr&& other) noexcept {
        ComPtr taken(std::move(other));
        std::swap(pointer_, taken.pointer_);
        return *this;
    }

    T* operator->() const { return pointer_; }
    T* get() const { return pointer_; }
    explicit operator bool() const { return pointer_ != nullptr; }
    // For a call that returns an interface through a pointer; only while none is held.
    T** out() { return &pointer_; }
    void reset() {
        if (pointer_ != nullptr) std::exchange(pointer_, nullptr)->Release();
    }

private:
    T* pointer_ = nullptr;
};

}  // namespace oru::platform::win32
