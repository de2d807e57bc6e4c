// ChartStyle: how the notes of a song are placed. Classic is the generator's own rule (the
// loudest band against two running averages); Tuned places notes on the rises of the sound.
// Names only; the styles themselves live in src/audio.
#pragma once

#include <optional>
#include <string>

namespace spectrail {

enum class ChartStyle : int { Classic = 0, Tuned = 1 };

// "classic" / "tuned": the words the settings file and the command line use.
const char* ChartStyleName(ChartStyle style);
// Reads either word in any letter case; nothing for any other word.
std::optional<ChartStyle> ParseChartStyle(const std::string& word);

}  // namespace spectrail
