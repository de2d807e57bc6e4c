// Format: the game's entry points for on-screen text in the current culture: composite
// formats ("x{0:N0}", "{0:D2}:{1:D2}"), single numbers ("0.00") and dates ("dd/MM/yy").
// Depends on Culture and CompositeFormat. Bad input writes one log line and gives back the
// format text unchanged, so a wrong format shows up on screen instead of crashing.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/culture/CompositeFormat.h"
#include "platform/culture/Culture.h"
#include "platform/culture/FormatArg.h"

namespace platform::culture {

// Arguments: integers, float, double, std::string, std::string_view, const char*.
template <typename... Args>
std::string Format(std::string_view composite, const Args&... args) {
    const std::array<FormatArg, sizeof...(Args)> list{FormatArg(args)...};
    return CompositeFormat::Apply(Culture::Current(), composite, list);
}

// The same into a string the caller keeps, reusing its storage.
template <typename... Args>
void FormatTo(std::string& out, std::string_view composite, const Args&... args) {
    const std::array<FormatArg, sizeof...(Args)> list{FormatArg(args)...};
    CompositeFormat::ApplyTo(out, Culture::Current(), composite, list);
}

// One number in one format, as "{0:<format>}" would give it: FormatNumber(87.5, "0.00") is "87.50".
std::string FormatNumber(const FormatArg& value, std::string_view format);

// A day from the game's date-time ticks (100 ns steps since 1 January of the year 1, local
// wall clock) or from year, month (1-12) and day; the time of day is not shown.
std::string FormatDate(std::int64_t ticks, std::string_view pattern);
std::string FormatDate(int year, int month, int day, std::string_view pattern);

}  // namespace platform::culture
