#pragma once

#include <cstdint>
#include <string>

namespace oru::platform {

// Without /log=, every run writes a new log named for the local time it
// started and eight random hexadecimal digits,
// Oru-Setup-YYYYMMDD-HHMMSS-xxxxxxxx.log: the time for whoever looks for it,
// the digits so that nobody can make the file first in a folder every user
// may add to, and so that copies started in one second differ.
struct LocalTime {
    int year, month, day, hour, minute, second;
};
std::wstring DefaultLogName(const LocalTime& time, std::uint32_t random);

}  // namespace oru::platform
