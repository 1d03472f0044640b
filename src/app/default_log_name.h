#pragma once

#include <string>

namespace oru::app {

// Without /log=, every run writes a new log named for the local time it
// started: Oru-Setup-YYYYMMDD-HHMMSS.log, or, when that name is taken (two
// copies started in one second), the same with "-2", "-3"… for attempt 2, 3…
struct LocalTime {
    int year, month, day, hour, minute, second;
};
std::wstring DefaultLogName(const LocalTime& time, int attempt);

}  // namespace oru::app
