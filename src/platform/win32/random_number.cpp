/*
 * Fills 64 bits from RtlGenRandom, or else puts the tick count in the high 32 bits and XORs the
 * process id into the low.
 */
#include "platform/win32/random_number.h"

#include <windows.h>

#include <ntsecapi.h>

namespace oru::platform::win32 {

std::uint64_t RandomNumber() {
    std::uint64_t number = 0;
    if (!RtlGenRandom(&number, sizeof number)) {
        number = (static_cast<std::uint64_t>(GetTickCount()) << 32) ^ GetCurrentProcessId();
    }
    return number;
}

}  // namespace oru::platform::win32
