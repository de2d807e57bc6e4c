// Format: single numbers and dates in the current culture, with the log line on a fault.
// Depends on Culture, CivilDate and NumberStyle. Composite formats live in the header,
// where the arguments are wrapped.
#include "platform/culture/Format.h"

#include <optional>

#include "platform/culture/CivilDate.h"
#include "platform/culture/NumberStyle.h"
#include "platform/engine/Log.h"

namespace platform::culture {

namespace {

// Both FormatDate overloads end here once they hold a real day, so an impossible day is logged
// before its pattern is ever looked at.
std::string DateIn(const CivilDate& date, std::string_view pattern) {
    std::string out;
    // The culture is looked up on each call, so a Culture::Set takes effect from the next text on.
    if (!Culture::Current().AppendDate(out, date, pattern)) {
        Log::Write("Cannot format a date: unknown date pattern \"" + std::string(pattern) + "\"");
        return std::string(pattern);
    }
    return out;
}

}  // namespace

std::string FormatNumber(const FormatArg& value, std::string_view format) {
    // Text skips the format entirely, as in a composite item, so even a malformed format logs
    // nothing here.
    if (value.GetKind() == FormatArg::Kind::Text) return std::string(value.Text());
    const std::optional<NumberStyle> style = NumberStyle::Parse(format);
    std::string out;
    // The test of `style` must come first: it keeps an empty optional from being dereferenced.
    if (!style || !Culture::Current().AppendNumber(out, value, *style)) {
        Log::Write("Cannot format a number: format \"" + std::string(format) + "\" does not apply");
        return std::string(format);
    }
    return out;
}

std::string FormatDate(std::int64_t ticks, std::string_view pattern) {
    // Whole days are cut off by integer division: 863'999'999'999 ticks is still 1 January of the
    // year 1, one more gives 2 January.
    const std::optional<CivilDate> date = CivilDate::FromTicks(ticks);
    if (!date) {
        Log::Write("Cannot format a date: tick count " + std::to_string(ticks) + " lies outside the years 1 to 9999");
        return std::string(pattern);
    }
    return DateIn(*date, pattern);
}

std::string FormatDate(int year, int month, int day, std::string_view pattern) {
    // Days past the month's end are refused, not carried over: 2023, 2, 29 gives back the pattern,
    // not 1 March.
    const std::optional<CivilDate> date = CivilDate::FromYmd(year, month, day);
    if (!date) {
        Log::Write("Cannot format a date: " + std::to_string(year) + "-" + std::to_string(month) + "-" +
                   std::to_string(day) + " is not a day of the years 1 to 9999");
        return std::string(pattern);
    }
    return DateIn(*date, pattern);
}

}  // namespace platform::culture
