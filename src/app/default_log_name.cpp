/*
 * Names the default log file from the local time's fields. An attempt above 1 adds "-N" before
 * ".log"; 1 or lower adds nothing.
 */
#include "app/default_log_name.h"

#include <cwchar>
#include <iterator>

namespace oru::app {

std::wstring DefaultLogName(const LocalTime& time, int attempt) {
    wchar_t name[64];
    std::swprintf(name, std::size(name), L"Oru-Setup-%04d%02d%02d-%02d%02d%02d", time.year, time.month, time.day,
                  time.hour, time.minute, time.second);
    return name + (attempt > 1 ? L"-" + std::to_wstring(attempt) : std::wstring()) + L".log";
}

}  // namespace oru::app
