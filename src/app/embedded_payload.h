#pragma once

#include <windows.h>

#include <cstdint>
#include <span>
#include <stdexcept>

namespace oru::app {

// The payload record the program carries, after its checksum was found to
// match. Throws std::runtime_error, with a reason in Portuguese (UTF-8),
// when it is missing or damaged.
std::span<const std::uint8_t> EmbeddedPayloadRecord(HINSTANCE instance);

}  // namespace oru::app
