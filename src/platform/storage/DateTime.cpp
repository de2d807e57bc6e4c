// DateTime: calendar arithmetic by std::chrono's civil calendar, counted from the year 1, and the
// local clock through clock_gettime and localtime_r (which honours TZ).
// Leaves out range checks: the fields come from the system clock or from stored tick counts.
#include "platform/storage/DateTime.h"

#include <chrono>
#include <ctime>

namespace platform::storage {

namespace {

using namespace std::chrono;

// Days from 0001-01-01 to 1970-01-01, where std::chrono's system days start.
constexpr int64_t DAYS_TO_UNIX_EPOCH = 719'162;

int64_t DaysFromCivil(int year, int month, int day) {
    const sys_days date{std::chrono::year{year} / std::chrono::month{static_cast<unsigned>(month)} /
                        std::chrono::day{static_cast<unsigned>(day)}};
    return date.time_since_epoch().count() + DAYS_TO_UNIX_EPOCH;
}

int64_t FloorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

}  // namespace

int64_t DateTime::NowTicks() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    tm local{};
    localtime_r(&now.tv_sec, &local);
    return FromCivil(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec) +
           now.tv_nsec / 100;
}

int64_t DateTime::FromCivil(int year, int month, int day, int hour, int minute, int second) {
    const int64_t seconds = int64_t{hour} * 3600 + int64_t{minute} * 60 + second;
    return DaysFromCivil(year, month, day) * TICKS_PER_DAY + seconds * TICKS_PER_SECOND;
}

DateTime::Civil DateTime::ToCivil(int64_t ticks) {
    const int64_t days = FloorDiv(ticks, TICKS_PER_DAY);
    const int64_t secondOfDay = (ticks - days * TICKS_PER_DAY) / TICKS_PER_SECOND;
    const year_month_day date{sys_days{std::chrono::days{days - DAYS_TO_UNIX_EPOCH}}};
    Civil civil;
    civil.year = static_cast<int>(date.year());
    civil.month = static_cast<int>(static_cast<unsigned>(date.month()));
    civil.day = static_cast<int>(static_cast<unsigned>(date.day()));
    civil.hour = static_cast<int>(secondOfDay / 3600);
    civil.minute = static_cast<int>(secondOfDay / 60 % 60);
    civil.second = static_cast<int>(secondOfDay % 60);
    return civil;
}

}  // namespace platform::storage
