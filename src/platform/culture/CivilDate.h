// CivilDate: a calendar day (proleptic Gregorian, years 1 to 9999) read from the game's
// date-time ticks (100 ns steps since 00:00 on 1 January of the year 1, local wall clock)
// or from year, month and day. Depends on nothing but the standard library. Pure
// arithmetic: no time zone, no clock; the time of day is dropped.
#pragma once

#include <cstdint>
#include <optional>

namespace platform::culture {

class CivilDate {
public:
    static constexpr std::int64_t TicksPerDay = 864'000'000'000;
    // The last tick of 31 December 9999.
    static constexpr std::int64_t MaxTicks = 3'155'378'975'999'999'999;

    // nullopt for ticks below 0 or above MaxTicks.
    static std::optional<CivilDate> FromTicks(std::int64_t ticks);
    // nullopt for a day that does not exist (31 April, 29 February 2023, month 13, year 0).
    static std::optional<CivilDate> FromYmd(int year, int month, int day);

    int Year() const { return year_; }
    int Month() const { return month_; }
    int Day() const { return day_; }
    // Days since 1 January 1970, negative before it.
    std::int64_t DaysSinceUnixEpoch() const;

private:
    CivilDate(int year, int month, int day);
    static int DaysInMonth(int year, int month);

    int year_;
    int month_;
    int day_;
};

}  // namespace platform::culture
