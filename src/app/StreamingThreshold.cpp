/*
 * Reads a number of seconds from the environment, falling back to the audio layer's default when
 * the variable is unset, empty or unusable.
 */
#include "app/StreamingThreshold.h"

#include <cmath>
#include <cstdlib>
#include <string>

#include "platform/audio/AudioClip.h"

namespace spectrail::app {

double StreamingThreshold::FromEnvironment() {
    const char* value = std::getenv(VARIABLE);
    if (!value || !*value) return platform::audio::AudioClip::STREAM_AFTER_SECONDS;
    char* end = nullptr;
    const double seconds = std::strtod(value, &end);
    // The whole text must be a number: "5s" stops strtod at the "s" and gives the default.
    if (*end != '\0' || !std::isfinite(seconds) || seconds < 0.0)
        return platform::audio::AudioClip::STREAM_AFTER_SECONDS;
    return seconds;
}

}  // namespace spectrail::app
