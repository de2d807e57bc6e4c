// Formatters: one culture's number and date formatting, as the host provides it: ICU on the
// desktop (native/IcuFormatters), the browser's Intl on the web (web/IntlFormatters). Culture
// owns one and serialises the calls. Depends on nothing but the culture module's own types.
// Digits are always 0-9, as on the game's screens everywhere.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/culture/CivilDate.h"
#include "platform/culture/FormatArg.h"
#include "platform/culture/NumberStyle.h"

namespace platform::culture {

class Formatters {
public:
    virtual ~Formatters() = default;
    // The invariant culture when `localeId` is empty. nullptr, with the reason in `problem`,
    // when the host has no data for the locale's language.
    static std::unique_ptr<Formatters> Open(const std::string& localeId, std::string& problem);

    virtual std::string GroupSeparator() const = 0;
    virtual std::string DecimalSeparator() const = 0;
    virtual const std::string& DateSeparator() const = 0;
    // Appends `arg` as `style` asks; false (appending nothing) when the style does not apply
    // to the argument ("D2" of a real) or the pattern is refused.
    virtual bool AppendNumber(std::string& out, const FormatArg& arg, const NumberStyle& style) = 0;
    // Appends `date` in a day/month/year pattern ("dd/MM/yy"); false when the pattern asks
    // for anything but d, dd, M, MM, yy, yyyy, '/' and literal text.
    virtual bool AppendDate(std::string& out, const CivilDate& date, std::string_view pattern) = 0;
};

}  // namespace platform::culture
