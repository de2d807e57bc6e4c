/*
 * Converts chart styles to lowercase words and back, ignoring case when reading.
 */
#include "core/ChartStyle.h"

#include <cctype>

namespace spectrail {

const char* ChartStyleName(ChartStyle style) { return style == ChartStyle::Classic ? "classic" : "tuned"; }

std::optional<ChartStyle> ParseChartStyle(const std::string& word) {
    std::string lower = word;
    // The unsigned char cast is needed because tolower is undefined for negative char values.
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (lower == "classic") return ChartStyle::Classic;
    if (lower == "tuned") return ChartStyle::Tuned;
    return std::nullopt;
}

}  // namespace spectrail
