#pragma once

#include <exception>
#include <string>

#include "support/utf8_text.h"

namespace oru::support {

// What an error says of itself (its what(), UTF-8), or a word for one that
// says nothing.
inline std::wstring ErrorText(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return Utf8ToWide(e.what());
    } catch (...) {
        return L"unknown error";
    }
}

}  // namespace oru::support
