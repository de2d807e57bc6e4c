// IcuFormatters: the ICU number and date formatters of one culture, each built on first
// use and then kept, because building an ICU formatter costs far more than formatting.
// Depends on ICU (uc, i18n) and DatePattern. Not thread-safe: Culture serialises the calls.
// Digits are always 0-9 (the "latn" numbering system), as on the game's screens everywhere.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include <unicode/decimfmt.h>
#include <unicode/locid.h>
#include <unicode/smpdtfmt.h>

#include "platform/culture/Formatters.h"

namespace platform::culture {

class IcuFormatters : public Formatters {
public:
    // The invariant culture when `localeId` is empty. nullptr, with the reason in
    // `problem`, when ICU has no data for the locale's language.
    static std::unique_ptr<IcuFormatters> Open(const std::string& localeId, std::string& problem);

    std::string GroupSeparator() const override;
    std::string DecimalSeparator() const override;
    const std::string& DateSeparator() const override { return dateSeparator_; }

    // Appends `arg` as `style` asks; false (appending nothing) when the style does not apply
    // to the argument ("D2" of a real) or ICU refuses the pattern.
    bool AppendNumber(std::string& out, const FormatArg& arg, const NumberStyle& style) override;
    // Appends `date` in a day/month/year pattern ("dd/MM/yy"); false when the pattern asks
    // for anything but d, dd, M, MM, yy, yyyy, '/' and literal text.
    bool AppendDate(std::string& out, const CivilDate& date, std::string_view pattern) override;

private:
    IcuFormatters(const icu::Locale& locale, std::unique_ptr<icu::DecimalFormat> base, std::string dateSeparator);

    icu::DecimalFormat* Grouped(int decimals, bool rounds);
    icu::DecimalFormat* Padded(int digits);
    icu::DecimalFormat* Custom(std::string_view pattern);
    icu::DecimalFormat* General(const FormatArg& arg);
    icu::SimpleDateFormat* DateFormat(std::string_view pattern);
    std::unique_ptr<icu::DecimalFormat> CloneBase() const;

    icu::Locale locale_;
    std::unique_ptr<icu::DecimalFormat> base_;
    std::string dateSeparator_;
    // Keyed by decimals and whether it rounds: an integer never needs rounding, and a
    // rounding mode takes ICU off its allocation-free path for integers.
    std::map<std::pair<int, bool>, std::unique_ptr<icu::DecimalFormat>> grouped_;
    std::map<int, std::unique_ptr<icu::DecimalFormat>> padded_;
    std::map<std::string, std::unique_ptr<icu::DecimalFormat>, std::less<>> custom_;
    std::unique_ptr<icu::DecimalFormat> plain_;
    std::unique_ptr<icu::DecimalFormat> scientific_;
    std::map<std::string, std::unique_ptr<icu::SimpleDateFormat>, std::less<>> dates_;
};

}  // namespace platform::culture
