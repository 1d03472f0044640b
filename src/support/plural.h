/*
 * Spells a count with a noun, adding "s" for every count except exactly 1, zero and negative
 * counts included.
 */
#pragma once

#include <cstdint>
#include <string>

namespace oru::support {

// "1 byte", "2 bytes".
inline std::string CountOf(std::int64_t count, const std::string& singular) {
    return std::to_string(count) + " " + singular + (count == 1 ? "" : "s");
}

}  // namespace oru::support
