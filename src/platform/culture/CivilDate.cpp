// CivilDate: day counts to calendar days and back, with plain integer arithmetic.
// Depends on nothing but the standard library. No time zones, no leap seconds.
#include "platform/culture/CivilDate.h"

namespace platform::culture {

namespace {

// Days from 1 January of the year 1 to 1 January 1970.
constexpr std::int64_t DaysFromYearOneToUnixEpoch = 719'162;

}  // namespace

CivilDate::CivilDate(int year, int month, int day) : year_(year), month_(month), day_(day) {}

int CivilDate::DaysInMonth(int year, int month) {
    static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : days[month - 1];
}

std::optional<CivilDate> CivilDate::FromYmd(int year, int month, int day) {
    if (year < 1 || year > 9999 || month < 1 || month > 12) return std::nullopt;
    if (day < 1 || day > DaysInMonth(year, month)) return std::nullopt;
    return CivilDate(year, month, day);
}

// The day count is turned into a date with the usual 400-year-era arithmetic, counted
// from 1 March so that the leap day falls at the end of each year.
std::optional<CivilDate> CivilDate::FromTicks(std::int64_t ticks) {
    if (ticks < 0 || ticks > MaxTicks) return std::nullopt;
    const std::int64_t z = ticks / TicksPerDay - DaysFromYearOneToUnixEpoch + 719'468;
    const std::int64_t era = (z >= 0 ? z : z - 146'096) / 146'097;
    const std::int64_t dayOfEra = z - era * 146'097;
    const std::int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36'524 - dayOfEra / 146'096) / 365;
    const std::int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const std::int64_t shiftedMonth = (5 * dayOfYear + 2) / 153;
    const int day = static_cast<int>(dayOfYear - (153 * shiftedMonth + 2) / 5 + 1);
    const int month = static_cast<int>(shiftedMonth < 10 ? shiftedMonth + 3 : shiftedMonth - 9);
    const int year = static_cast<int>(yearOfEra + era * 400 + (month <= 2 ? 1 : 0));
    return CivilDate(year, month, day);
}

std::int64_t CivilDate::DaysSinceUnixEpoch() const {
    const std::int64_t y = year_ - (month_ <= 2 ? 1 : 0);
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const std::int64_t yearOfEra = y - era * 400;
    const std::int64_t dayOfYear = (153 * (month_ + (month_ > 2 ? -3 : 9)) + 2) / 5 + day_ - 1;
    const std::int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146'097 + dayOfEra - 719'468;
}

}  // namespace platform::culture
