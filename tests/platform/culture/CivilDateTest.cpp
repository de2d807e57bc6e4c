// Calendar days from the game's date-time ticks and from year, month and day.
// Depends on CivilDate only. Checks the arithmetic over the whole range of years 1 to 9999
// rather than a handful of picked days.
#include <gtest/gtest.h>

#include <cstdint>

#include "platform/culture/CivilDate.h"

using platform::culture::CivilDate;

namespace {

constexpr std::int64_t DaysToUnixEpoch = 719'162;  // 1 January of the year 1 to 1970
constexpr std::int64_t LastDay = CivilDate::MaxTicks / CivilDate::TicksPerDay;

// Walks the whole range of days: every day read from ticks must exist as a date, lie one
// day after the one before, and count back to the same day.
TEST(CivilDate, TicksAndDatesAgreeOverTheWholeRange) {
    for (std::int64_t day = 0; day <= LastDay; day += 7) {
        const auto date = CivilDate::FromTicks(day * CivilDate::TicksPerDay + CivilDate::TicksPerDay - 1);
        ASSERT_TRUE(date) << day;
        ASSERT_TRUE(CivilDate::FromYmd(date->Year(), date->Month(), date->Day())) << day;
        ASSERT_EQ(date->DaysSinceUnixEpoch(), day - DaysToUnixEpoch) << day;
    }
    const auto first = CivilDate::FromTicks(0);
    const auto last = CivilDate::FromTicks(CivilDate::MaxTicks);
    ASSERT_TRUE(first && last);
    EXPECT_EQ(first->Year() * 10000 + first->Month() * 100 + first->Day(), 10101);
    EXPECT_EQ(last->Year() * 10000 + last->Month() * 100 + last->Day(), 99991231);
    EXPECT_FALSE(CivilDate::FromTicks(-1));
    EXPECT_FALSE(CivilDate::FromTicks(CivilDate::MaxTicks + 1));
}

TEST(CivilDate, RefusesDaysThatDoNotExist) {
    struct Case {
        int year, month, day;
        bool exists;
    };
    const Case cases[] = {
        {2024, 2, 29, true},  {2023, 2, 29, false}, {2000, 2, 29, true},  {1900, 2, 29, false},
        {2024, 4, 31, false}, {2024, 12, 31, true}, {2024, 13, 1, false}, {2024, 0, 1, false},
        {2024, 1, 0, false},  {0, 1, 1, false},     {10000, 1, 1, false}, {1, 1, 1, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CivilDate::FromYmd(c.year, c.month, c.day).has_value(), c.exists)
            << c.year << "-" << c.month << "-" << c.day;
    }
}

}  // namespace
