#pragma once

namespace oru::platform::win32 {

// The process token says the process is elevated; false when it cannot be asked.
bool IsProcessElevated();

}  // namespace oru::platform::win32
