// StreamingThreshold: the song length past which the game streams an MP3 from its file rather
// than decoding it whole at load. Normally the audio layer's default; the test suite sets
// SPECTRAIL_STREAM_AFTER_SECONDS (a number of seconds, 0 streams every MP3) to check that short
// songs play the same either way. Depends on the audio layer's default only.
#pragma once

namespace spectrail::app {

class StreamingThreshold {
public:
    static constexpr const char* VARIABLE = "SPECTRAIL_STREAM_AFTER_SECONDS";
    // The variable's value when it is a number of seconds at least 0, else the default.
    static double FromEnvironment();
};

}  // namespace spectrail::app
