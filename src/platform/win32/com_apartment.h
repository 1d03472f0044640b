#pragma once

#include <objbase.h>

namespace oru::platform::win32 {

// COM on this thread while it lives; left again only if it was entered, as
// a thread already in another apartment must not leave it on our behalf.
class ComApartment {
public:
    explicit ComApartment(DWORD model = COINIT_APARTMENTTHREADED) : entered_(CoInitializeEx(nullptr, model)) {}
    ~ComApartment() {
        if (SUCCEEDED(entered_)) CoUninitialize();
    }
    ComApartment(const ComApartment&) = delete;
    ComApartment& operator=(const ComApartment&) = delete;

    HRESULT result() const { return entered_; }

private:
    HRESULT entered_;
};

}  // namespace oru::platform::win32
