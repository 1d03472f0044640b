/*
 * Checks the default log file name. It is the Oru-Setup- prefix, then the local start time as
 * yyyyMMdd-HHmmss with each field zero-padded, then the random number as eight lowercase
 * hexadecimal digits. For example, 0x2a becomes 0000002a, so every name has the same length.
 */
#include "platform/default_log_name.h"

#include <gtest/gtest.h>

namespace oru::platform {
namespace {

TEST(DefaultLogName, NamedForTheStartAndRandomDigits) {
    const struct {
        LocalTime time;
        std::uint32_t random;
        const wchar_t* name;
    } cases[] = {
        {{2026, 3, 7, 9, 5, 1}, 0x0000002a, L"Oru-Setup-20260307-090501-0000002a.log"},
        {{2026, 3, 7, 9, 5, 1}, 0xdeadbeef, L"Oru-Setup-20260307-090501-deadbeef.log"},
        {{2026, 12, 31, 23, 59, 59}, 0xffffffff, L"Oru-Setup-20261231-235959-ffffffff.log"},
    };
    // Two cases share a time and differ only in the random part. Names from the same second stay
    // apart as long as the random numbers differ.
    for (const auto& c : cases) EXPECT_EQ(DefaultLogName(c.time, c.random), c.name);
}

}  // namespace
}  // namespace oru::platform
