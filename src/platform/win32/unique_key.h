#pragma once

#include <windows.h>

#include <utility>

namespace oru::platform::win32 {

// A registry key closed when it goes out of scope. Never give it one of the
// predefined roots (HKEY_LOCAL_MACHINE and its kin), which nobody closes.
class UniqueKey {
public:
    explicit UniqueKey(HKEY key = nullptr) : key_(key) {}
    ~UniqueKey() {
        if (key_ != nullptr) RegCloseKey(key_);
    }
    UniqueKey(const UniqueKey&) = delete;
    UniqueKey& operator=(const UniqueKey&) = delete;
    UniqueKey(UniqueKey&& other) noexcept : key_(std::exchange(other.key_, nullptr)) {}
    UniqueKey& operator=(UniqueKey&& other) noexcept {
        UniqueKey taken(std::move(other));
        std::swap(key_, taken.key_);
        return *this;
    }

    HKEY get() const { return key_; }
    explicit operator bool() const { return key_ != nullptr; }
    // For RegOpenKeyEx and its kin; only while none is held.
    HKEY* out() { return &key_; }

private:
    HKEY key_;
};

}  // namespace oru::platform::win32
