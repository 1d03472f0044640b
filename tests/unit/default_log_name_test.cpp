#include "app/default_log_name.h"

#include <gtest/gtest.h>

namespace oru::app {
namespace {

TEST(DefaultLogName, NamedForTheStartAndNeverTheSameTwice) {
    const LocalTime morning{2026, 3, 7, 9, 5, 1};
    EXPECT_EQ(DefaultLogName(morning, 1), L"Oru-Setup-20260307-090501.log");
    EXPECT_EQ(DefaultLogName(morning, 2), L"Oru-Setup-20260307-090501-2.log");
    EXPECT_EQ(DefaultLogName({2026, 12, 31, 23, 59, 59}, 13), L"Oru-Setup-20261231-235959-13.log");
}

}  // namespace
}  // namespace oru::app
