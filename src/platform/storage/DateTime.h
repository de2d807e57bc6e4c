// DateTime: wall-clock moments as tick counts, 100 ns each, since 0001-01-01 00:00:00 of the
// proleptic Gregorian calendar, in local time with no zone attached (0 is that first moment).
// Depends on <chrono> for the calendar and POSIX localtime_r for the local clock. Leaves out
// time zones, leap seconds and formatting.
#pragma once

#include <cstdint>

namespace platform::storage {

class DateTime {
public:
    struct Civil {
        int year = 1;
        int month = 1;  // 1-12
        int day = 1;    // 1-31
        int hour = 0;
        int minute = 0;
        int second = 0;
    };

    static constexpr int64_t TICKS_PER_SECOND = 10'000'000;
    static constexpr int64_t TICKS_PER_DAY = TICKS_PER_SECOND * 86'400;

    // The local wall-clock time now, to the clock's resolution.
    static int64_t NowTicks();
    // The fields must name a real date and a time of day; there is no range check.
    static int64_t FromCivil(int year, int month, int day, int hour, int minute, int second);
    // Whole seconds; the fraction below a second is dropped.
    static Civil ToCivil(int64_t ticks);
};

}  // namespace platform::storage
