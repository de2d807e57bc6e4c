/*
 * Both options stay unset unless their words were given, so Apply overrides only what the command
 * line named.
 */
#include "app/ChartOptions.h"

#include <cmath>

#include "core/PlayerSettings.h"

namespace spectrail::app {

std::set<std::string> ChartOptions::Names() { return {"style", "offset-ms"}; }

bool ChartOptions::Read(CommandLine& cl, std::string& error) {
    if (auto s = cl.Value("style")) {
        style = ParseChartStyle(*s);
        if (!style) {
            error = "unknown chart style '" + *s + "' (classic, tuned)";
            return false;
        }
    }
    if (cl.Has("offset-ms")) {
        double ms = 0.0;
        if (!cl.Number("offset-ms", ms)) {
            error = cl.Error();
            return false;
        }
        // Fabs checks both signs at once, and an offset exactly at the limit passes. The member is
        // set only after this, so a refused offset is never applied.
        if (std::fabs(ms) > PlayerSettings::MAX_OFFSET_MS) {
            error = "--offset-ms must lie between -500 and 500";
            return false;
        }
        offsetMs = static_cast<float>(ms);
    }
    return true;
}

void ChartOptions::Apply(PlayerSettings& settings) const {
    if (style) settings.OverrideChartStyle(*style);
    if (offsetMs) settings.OverrideAudioOffsetMs(*offsetMs);
}

}  // namespace spectrail::app
