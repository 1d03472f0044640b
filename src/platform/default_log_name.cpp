/*
 * Formats the log file name from the start time as zero-padded date and time digits, followed by
 * the random number as eight lower-case hexadecimal digits.
 */
#include "platform/default_log_name.h"

#include <cwchar>
#include <iterator>

namespace oru::platform {

std::wstring DefaultLogName(const LocalTime& time, std::uint32_t random) {
    wchar_t name[64];
    std::swprintf(name, std::size(name), L"Oru-Setup-%04d%02d%02d-%02d%02d%02d-%08lx.log", time.year, time.month,
                  time.day, time.hour, time.minute, time.second, static_cast<unsigned long>(random));
    return name;
}

}  // namespace oru::platform
