// Onset: one rise of the sound found by the OnsetDetector: when it happened (the clock of the
// analysis steps, between two steps where the rise peaked between them), how strongly the sound
// rose above its surroundings, and how bright the rise was (which bands carried it).
#pragma once

namespace spectrail {

struct Onset {
    double time = 0.0;        // seconds, on the clock the steps were fed with
    float strength = 0.0f;    // rise above the local threshold, in log-band units
    float brightness = 0.0f;  // rise-weighted mean band index, 0 (deepest) to 63 (brightest)
};

}  // namespace spectrail
