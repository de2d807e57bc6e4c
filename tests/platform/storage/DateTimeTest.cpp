// DateTime: tick counts of known dates both ways, and that "now" is local wall-clock time.
// The local zone is forced through TZ for one test, so the result does not depend on the
// machine's own zone.
#include "platform/storage/DateTime.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <time.h>

#include <cstdint>
#include <optional>
#include <string>
#include <tuple>

using platform::storage::DateTime;

namespace {

int64_t UtcTicks() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return DateTime::FromCivil(1970, 1, 1, 0, 0, 0) + int64_t{now.tv_sec} * DateTime::TICKS_PER_SECOND +
           now.tv_nsec / 100;
}

}  // namespace

TEST(DateTimeTest, KnownDatesConvertBothWays) {
    struct Case {
        DateTime::Civil civil;
        int64_t ticks;
    };
    const Case cases[] = {
        {{1, 1, 1, 0, 0, 0}, 0},                               // the first moment; also "never"
        {{1970, 1, 1, 0, 0, 0}, 621'355'968'000'000'000},      // the Unix epoch
        {{2000, 2, 29, 12, 34, 56}, 630'874'244'960'000'000},  // a leap day in a century year
        {{2024, 1, 1, 0, 0, 0}, 638'396'640'000'000'000},
        {{9999, 12, 31, 23, 59, 59}, 3'155'378'975'990'000'000},
    };
    for (const Case& c : cases) {
        const DateTime::Civil& in = c.civil;
        EXPECT_EQ(DateTime::FromCivil(in.year, in.month, in.day, in.hour, in.minute, in.second), c.ticks)
            << in.year << "-" << in.month << "-" << in.day;
        // Any fraction of a second is dropped on the way back.
        for (const int64_t fraction : {int64_t{0}, DateTime::TICKS_PER_SECOND - 1}) {
            const DateTime::Civil out = DateTime::ToCivil(c.ticks + fraction);
            EXPECT_EQ((std::tuple(out.year, out.month, out.day, out.hour, out.minute, out.second)),
                      (std::tuple(in.year, in.month, in.day, in.hour, in.minute, in.second)))
                << c.ticks + fraction;
        }
    }
}

// Under a zone five hours east of UTC, "now" must read five hours ahead of the UTC clock.
TEST(DateTimeTest, NowTicksIsLocalWallClockTime) {
    std::optional<std::string> oldZone;
    if (const char* tz = getenv("TZ")) oldZone = tz;
    setenv("TZ", "<+05>-5", 1);
    tzset();

    // The same clock as NowTicks: time() runs on a coarser one that may lag a second behind.
    const int64_t before = UtcTicks();
    const int64_t now = DateTime::NowTicks();
    const int64_t after = UtcTicks();

    if (oldZone) {
        setenv("TZ", oldZone->c_str(), 1);
    } else {
        unsetenv("TZ");
    }
    tzset();

    const int64_t offset = int64_t{5} * 3600 * DateTime::TICKS_PER_SECOND;
    EXPECT_GE(now, before + offset);
    EXPECT_LE(now, after + offset);
}
