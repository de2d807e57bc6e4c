// ChartOptions: the options every command that plays a song shares for how its notes are
// placed and timed: --style classic|tuned and --offset-ms N. Read from a CommandLine, applied
// to the player's settings for this run only (never saved).
#pragma once

#include <optional>
#include <set>
#include <string>

#include "app/CommandLine.h"
#include "core/ChartStyle.h"

namespace spectrail {
class PlayerSettings;
}

namespace spectrail::app {

class ChartOptions {
public:
    // The valued option names, to add to a command's own.
    static std::set<std::string> Names();
    static constexpr const char* USAGE = "[--style classic|tuned] [--offset-ms N]";

    // False (with `error` set) for an unknown style or an offset that is no number or lies
    // beyond what a calibration can give.
    bool Read(CommandLine& cl, std::string& error);
    void Apply(PlayerSettings& settings) const;

    std::optional<ChartStyle> style;
    std::optional<float> offsetMs;
};

}  // namespace spectrail::app
