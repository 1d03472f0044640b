#pragma once

#include <cstdint>

namespace oru::platform::win32 {

// A number from the system's random generator, for names nobody may guess
// and make first; should the generator fail, one from the clock and the
// process id, which at least differs between runs.
std::uint64_t RandomNumber();

}  // namespace oru::platform::win32
