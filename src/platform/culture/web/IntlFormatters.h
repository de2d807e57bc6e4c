// IntlFormatters: one culture's numbers and dates in the browser, through its own Intl (the
// desktop's ICU would add megabytes of code and data to every download). Numbers go to
// Intl.NumberFormat with the style's digits; dates are laid out here from the culture's date
// separator, since the game's date patterns are all digits. Depends on emscripten's EM_JS.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/culture/Formatters.h"

namespace platform::culture {

class IntlFormatters : public Formatters {
public:
    static std::unique_ptr<IntlFormatters> Open(const std::string& localeId, std::string& problem);

    std::string GroupSeparator() const override { return group_; }
    std::string DecimalSeparator() const override { return decimal_; }
    const std::string& DateSeparator() const override { return date_; }
    bool AppendNumber(std::string& out, const FormatArg& arg, const NumberStyle& style) override;
    bool AppendDate(std::string& out, const CivilDate& date, std::string_view pattern) override;

private:
    IntlFormatters(std::string tag, std::string group, std::string decimal, std::string date);

    std::string tag_;  // the BCP 47 tag Intl reads ("de-DE"); "en-US" for the invariant culture
    std::string group_;
    std::string decimal_;
    std::string date_;
};

}  // namespace platform::culture
