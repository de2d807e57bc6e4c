// Culture: how numbers and dates read for the player: group and decimal separators, the
// date separator, rounding. The current culture is the process locale unless set. Depends
// on the host's Formatters (ICU, or the browser's Intl) and the engine log. Cultures are built once and kept for the
// life of the process, so a reference to one never dangles. Collation and case are left out.
#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include "platform/culture/CivilDate.h"
#include "platform/culture/FormatArg.h"
#include "platform/culture/NumberStyle.h"

namespace platform::culture {

class Formatters;

class Culture {
public:
    ~Culture();
    Culture(const Culture&) = delete;
    Culture& operator=(const Culture&) = delete;

    // The current culture; the first call takes it from the environment.
    static const Culture& Current();
    // Makes the named culture current: "de_DE", "de-DE", "fr_FR.UTF-8"; "", "C" and
    // "POSIX" name the invariant culture. An unknown name writes one log line, leaves the
    // current culture as it was and returns false.
    static bool Set(std::string_view name);
    // Makes the process locale current (LC_ALL, else LC_NUMERIC, else LANG; unset, C or
    // POSIX give the invariant culture) and returns it. An unknown locale writes one log
    // line and gives the invariant culture.
    static const Culture& FromEnvironment();
    // Grouping ',' every three digits, decimal '.', dates with '/': the same on every device.
    static const Culture& Invariant();

    // The locale id it was chosen by, normalised ("de_DE"); empty for the invariant culture.
    const std::string& Name() const { return name_; }
    bool IsInvariant() const { return name_.empty(); }
    std::string GroupSeparator() const;
    std::string DecimalSeparator() const;
    std::string DateSeparator() const;

    // Appends `arg` as `style` asks; false, appending nothing, when the style does not apply.
    bool AppendNumber(std::string& out, const FormatArg& arg, const NumberStyle& style) const;
    // Appends `date` in a pattern of d, dd, M, MM, yy, yyyy, '/' (the culture's date
    // separator) and literal text; false, appending nothing, for any other pattern.
    bool AppendDate(std::string& out, const CivilDate& date, std::string_view pattern) const;

private:
    Culture(std::string name, std::unique_ptr<Formatters> icu);
    // The culture for a normalised locale id, built on first use; nullptr, with the reason
    // in `problem`, when ICU does not know it.
    static const Culture* Find(const std::string& localeId, std::string& problem);
    static void MakeCurrent(const Culture& culture);

    std::string name_;
    std::unique_ptr<Formatters> icu_;  // null only if ICU's own root data is missing
    // ICU's classic formatters are not safe to share between threads, and the caches grow
    // on first use; one lock per culture keeps a stray worker-thread call harmless.
    mutable std::mutex mutex_;
};

}  // namespace platform::culture
