// Onset: one rise of the sound found by the OnsetDetector: when it happened (the clock of the
// analysis steps, between two steps where the rise peaked between them), how strongly the sound
// rose above its surroundings, how bright the rise was (which bands carried it), and how much of
// it came in the upper half of the spectrum (a struck or plucked attack's burst).
#pragma once

namespace spectrail {

struct Onset {
    // About the treble rise of a usual onset on the measured songs: an onset made without one
    // counts as neither brighter nor duller than that.
    static constexpr float USUAL_TREBLE = 10.0f;

    double time = 0.0;        // seconds, on the clock the steps were fed with
    float strength = 0.0f;    // rise above the local threshold, in log-band units
    float brightness = 0.0f;  // rise-weighted mean band index, 0 (deepest) to 63 (brightest)
    float treble = USUAL_TREBLE;  // summed rise of the upper 32 bands, in log-band units, untilted
};

}  // namespace spectrail
