// IcuFormatters: building, caching and calling one culture's ICU formatters.
// Depends on ICU (uc, i18n). The rounding rule is halves away from zero throughout;
// calendars other than the culture's default and time-of-day fields are left out.
#include "platform/culture/native/IcuFormatters.h"

#include "platform/culture/DatePattern.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>

#include <unicode/bytestream.h>
#include <unicode/calendar.h>
#include <unicode/gregocal.h>
#include <unicode/numfmt.h>
#include <unicode/timezone.h>

namespace platform::culture {

namespace {

constexpr double MillisPerDay = 86'400'000.0;
// ICU's own ceiling for fraction digits of a double; with it, a real prints in its
// shortest exact form and nothing is rounded away.
constexpr int AllFractionDigits = 340;

std::string ToUtf8(const icu::UnicodeString& text) {
    std::string utf8;
    text.toUTF8String(utf8);
    return utf8;
}

void AppendUtf8(std::string& out, const icu::UnicodeString& text) {
    icu::StringByteSink<std::string> sink(&out);
    text.toUTF8(sink);
}

std::string DateSeparatorOf(const icu::Locale& locale) {
    std::unique_ptr<icu::DateFormat> shortDate(icu::DateFormat::createDateInstance(icu::DateFormat::kShort, locale));
    auto* simple = dynamic_cast<icu::SimpleDateFormat*>(shortDate.get());
    if (!simple) return "/";
    icu::UnicodeString pattern;
    simple->toPattern(pattern);
    std::string separator = DatePattern::SeparatorIn(ToUtf8(pattern));
    return separator.empty() ? "/" : separator;
}

// A negative number that rounds to zero reads "0", not "-0": a countdown or a rate
// showing "-0" only looks broken. `roundingDigits` < 0 means nothing is rounded away.
double WithoutNegativeZero(double value, int roundingDigits) {
    if (!std::signbit(value) || std::isnan(value)) return value;
    if (value == 0.0) return 0.0;
    if (roundingDigits < 0) return value;
    const double half = 0.5 * std::pow(10.0, -std::min(roundingDigits, 300));
    return -value < half ? 0.0 : value;
}

// The shortest form of a real switches to an exponent where the fixed form would run long:
// from 10^15 (10^7 for a float) unless more digits than that are significant, and below 10^-5.
bool NeedsExponent(const FormatArg& arg) {
    const double value = arg.Real();
    if (!std::isfinite(value) || value == 0.0) return false;
    char buffer[64];
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
    const std::string_view text(buffer, static_cast<std::size_t>(written.ptr - buffer));
    const std::size_t e = text.find('e');
    if (e == std::string_view::npos) return false;
    const auto digits = std::count_if(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(e),
                                      [](char c) { return c >= '0' && c <= '9'; });
    std::size_t exponentStart = e + 1;
    if (text[exponentStart] == '+') ++exponentStart;
    int exponent = 0;
    std::from_chars(text.data() + exponentStart, text.data() + text.size(), exponent);
    const int precision = arg.GetKind() == FormatArg::Kind::Float ? 7 : 15;
    return exponent >= std::max(static_cast<int>(digits), precision) || exponent < -5;
}

bool FormatInto(icu::UnicodeString& text, const icu::DecimalFormat& format, const FormatArg& arg, int roundingDigits) {
    icu::FieldPosition ignore;  // "don't care" keeps ICU on its fast path
    switch (arg.GetKind()) {
        case FormatArg::Kind::Signed:
            format.format(static_cast<int64_t>(arg.Signed()), text, ignore);
            return true;
        case FormatArg::Kind::Unsigned: {
            if (arg.Unsigned() <= static_cast<std::uint64_t>(std::numeric_limits<int64_t>::max())) {
                format.format(static_cast<int64_t>(arg.Unsigned()), text, ignore);
                return true;
            }
            char digits[24];
            const auto written = std::to_chars(digits, digits + sizeof digits, arg.Unsigned());
            UErrorCode status = U_ZERO_ERROR;
            format.format(icu::StringPiece(digits, static_cast<int32_t>(written.ptr - digits)), text, nullptr, status);
            return U_SUCCESS(status);
        }
        case FormatArg::Kind::Float:
        case FormatArg::Kind::Double:
            format.format(WithoutNegativeZero(arg.Real(), roundingDigits), text, ignore);
            return true;
        case FormatArg::Kind::Text:
            return false;
    }
    return false;
}

}  // namespace

IcuFormatters::IcuFormatters(const icu::Locale& locale, std::unique_ptr<icu::DecimalFormat> base,
                             std::string dateSeparator)
    : locale_(locale), base_(std::move(base)), dateSeparator_(std::move(dateSeparator)) {}

std::unique_ptr<IcuFormatters> IcuFormatters::Open(const std::string& localeId, std::string& problem) {
    const bool invariant = localeId.empty();
    icu::Locale locale = invariant ? icu::Locale::getRoot() : icu::Locale(localeId.c_str());
    if (locale.isBogus()) {
        problem = "not a locale name";
        return nullptr;
    }
    UErrorCode status = U_ZERO_ERROR;
    locale.setKeywordValue("numbers", "latn", status);
    std::unique_ptr<icu::NumberFormat> number(icu::NumberFormat::createInstance(locale, UNUM_DECIMAL, status));
    if (U_FAILURE(status) || !dynamic_cast<icu::DecimalFormat*>(number.get())) {
        problem = std::string("ICU cannot format numbers for it (") + u_errorName(status) + ")";
        return nullptr;
    }
    // ICU quietly falls back to another locale when it has no data for the language.
    const icu::Locale valid = number->getLocale(ULOC_VALID_LOCALE, status);
    if (!invariant && std::strcmp(valid.getLanguage(), locale.getLanguage()) != 0) {
        problem = "ICU has no data for its language";
        return nullptr;
    }
    std::unique_ptr<icu::DecimalFormat> base(static_cast<icu::DecimalFormat*>(number.release()));
    // The invariant culture writes dates with '/', as the game's date patterns are written.
    std::string separator = invariant ? "/" : DateSeparatorOf(locale);
    return std::unique_ptr<IcuFormatters>(new IcuFormatters(locale, std::move(base), std::move(separator)));
}

std::unique_ptr<Formatters> Formatters::Open(const std::string& localeId, std::string& problem) {
    return IcuFormatters::Open(localeId, problem);
}

std::string IcuFormatters::GroupSeparator() const {
    return ToUtf8(
        base_->getDecimalFormatSymbols()->getConstSymbol(icu::DecimalFormatSymbols::kGroupingSeparatorSymbol));
}

std::string IcuFormatters::DecimalSeparator() const {
    return ToUtf8(base_->getDecimalFormatSymbols()->getConstSymbol(icu::DecimalFormatSymbols::kDecimalSeparatorSymbol));
}

std::unique_ptr<icu::DecimalFormat> IcuFormatters::CloneBase() const {
    return std::unique_ptr<icu::DecimalFormat>(base_->clone());
}

icu::DecimalFormat* IcuFormatters::Grouped(int decimals, bool rounds) {
    auto& slot = grouped_[{decimals, rounds}];
    if (!slot) {
        slot = CloneBase();
        slot->setGroupingUsed(true);
        slot->setMinimumFractionDigits(decimals);
        slot->setMaximumFractionDigits(decimals);
        if (rounds) slot->setRoundingMode(icu::DecimalFormat::kRoundHalfUp);  // halves away from zero
    }
    return slot.get();
}

icu::DecimalFormat* IcuFormatters::Padded(int digits) {
    auto& slot = padded_[digits];
    if (!slot) {
        slot = CloneBase();
        slot->setGroupingUsed(false);
        slot->setMinimumIntegerDigits(std::max(digits, 1));
        slot->setMaximumFractionDigits(0);
    }
    return slot.get();
}

icu::DecimalFormat* IcuFormatters::Custom(std::string_view pattern) {
    if (auto found = custom_.find(pattern); found != custom_.end()) return found->second.get();
    auto format = CloneBase();
    UErrorCode status = U_ZERO_ERROR;
    format->applyPattern(
        icu::UnicodeString::fromUTF8(icu::StringPiece(pattern.data(), static_cast<int32_t>(pattern.size()))), status);
    if (U_FAILURE(status)) return nullptr;
    format->setRoundingMode(icu::DecimalFormat::kRoundHalfUp);
    return custom_.emplace(std::string(pattern), std::move(format)).first->second.get();
}

icu::DecimalFormat* IcuFormatters::General(const FormatArg& arg) {
    if (arg.IsReal() && NeedsExponent(arg)) {
        if (!scientific_) {
            scientific_ = CloneBase();
            UErrorCode status = U_ZERO_ERROR;
            // Up to 17 significant digits, an explicit exponent sign, at least two exponent digits.
            scientific_->applyPattern(u"0.################E+00", status);
        }
        return scientific_.get();
    }
    if (!plain_) {
        plain_ = CloneBase();
        plain_->setGroupingUsed(false);
        plain_->setMinimumFractionDigits(0);
        plain_->setMaximumFractionDigits(AllFractionDigits);
    }
    return plain_.get();
}

bool IcuFormatters::AppendNumber(std::string& out, const FormatArg& arg, const NumberStyle& style) {
    icu::DecimalFormat* format = nullptr;
    int roundingDigits = -1;
    switch (style.GetKind()) {
        case NumberStyle::Kind::General:
            format = General(arg);
            break;
        case NumberStyle::Kind::Grouped:
            format = Grouped(style.Digits(), arg.IsReal());
            roundingDigits = style.Digits();
            break;
        case NumberStyle::Kind::Padded:
            if (!arg.IsInteger()) return false;  // zero padding has no meaning for a fraction
            format = Padded(style.Digits());
            break;
        case NumberStyle::Kind::Custom:
            format = Custom(style.Pattern());
            if (format) roundingDigits = format->getMaximumFractionDigits();
            break;
    }
    if (!format) return false;
    icu::UnicodeString text;
    if (!FormatInto(text, *format, arg, roundingDigits)) return false;
    AppendUtf8(out, text);
    return true;
}

icu::SimpleDateFormat* IcuFormatters::DateFormat(std::string_view pattern) {
    if (auto found = dates_.find(pattern); found != dates_.end()) return found->second.get();
    const std::optional<std::string> icuPattern = DatePattern::ToIcu(pattern, dateSeparator_);
    if (!icuPattern) return nullptr;
    UErrorCode status = U_ZERO_ERROR;
    auto format = std::make_unique<icu::SimpleDateFormat>(icu::UnicodeString::fromUTF8(*icuPattern), locale_, status);
    // The game's dates are local wall-clock days: format them in GMT so that no zone shifts
    // them, on a Gregorian calendar that runs back to the year 1 without a Julian part.
    std::unique_ptr<icu::Calendar> calendar(
        icu::Calendar::createInstance(icu::TimeZone::getGMT()->clone(), locale_, status));
    if (U_FAILURE(status)) return nullptr;
    if (auto* gregorian = dynamic_cast<icu::GregorianCalendar*>(calendar.get())) {
        gregorian->setGregorianChange(U_DATE_MIN, status);
    }
    format->adoptCalendar(calendar.release());
    return dates_.emplace(std::string(pattern), std::move(format)).first->second.get();
}

bool IcuFormatters::AppendDate(std::string& out, const CivilDate& date, std::string_view pattern) {
    icu::SimpleDateFormat* format = DateFormat(pattern);
    if (!format) return false;
    // Noon, not midnight: the moment sits well inside its day, clear of both edges.
    const UDate moment = static_cast<double>(date.DaysSinceUnixEpoch()) * MillisPerDay + MillisPerDay / 2;
    icu::UnicodeString text;
    format->format(moment, text);
    AppendUtf8(out, text);
    return true;
}

}  // namespace platform::culture
