#pragma once

#include <cstdint>
#include <vector>

namespace oru::platform::win32 {

// The process token says the process is elevated; false when it cannot be asked.
bool IsProcessElevated();

// The account the process token names: its SID, empty when it cannot be asked.
std::vector<std::uint8_t> ProcessUser();

}  // namespace oru::platform::win32
