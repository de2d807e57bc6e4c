// OnsetDetector: finds the moments where the sound rises, step by step, from the analyser's 64
// raw bands. Each band is log-compressed, the positive differences to the previous step are
// summed (the spectral flux), and a step is an onset when its flux is the local maximum of the
// steps around it and stands above the moving median of the last half second. It looks
// LOOKAHEAD steps into the future before it decides, so each onset is reported that many steps
// after it happened, with its own time. Plain logic: no engine, no allocation after creation.
#pragma once

#include <array>
#include <optional>
#include <span>
#include <vector>

#include "audio/Onset.h"

namespace spectrail {

class OnsetDetector {
public:
    static constexpr int BANDS = 64;
    // Steps of the future seen before a step is decided: at 60 steps per second, 50 ms.
    static constexpr int LOOKAHEAD = 3;
    static constexpr double MEDIAN_SECONDS = 0.5;
    // All 64 bands together below this are silence to the ear: the faint noise a decoder leaves
    // just before a song's first sound (measured: 0.02 let one such note through on the corpus),
    // far below the quietest passage a song plays. No onset there.
    static constexpr float SILENCE_LEVEL = 0.2f;

    OnsetDetector();

    // Feeds the bands of one analysis step taken at `time`. Returns the onset that this step
    // lets the detector decide, if any (it lies LOOKAHEAD steps back). Fewer than BANDS values
    // count as silence in the missing bands.
    std::optional<Onset> Push(std::span<const float> bands, double time);

    // Log compression: how strongly a band's loudness is squeezed before differencing. Strong
    // enough that a quiet instrument's attack counts beside a loud pad's swell (measured on the
    // corpus: 10 put more notes on onsets than 1 or 100).
    float compression = 10.0f;
    // A step is an onset only when its flux exceeds median x ratio + floor.
    float medianRatio = 1.0f;
    float floor = 0.05f;
    // The brightest band's rise weighs 1 + tilt times the deepest's: attacks (picks, hats,
    // consonants) are bright, while swells of pads and bass are dark and slow.
    float tilt = 4.0f;

private:
    struct Step {
        double time = 0.0;
        float flux = 0.0f;
        float brightness = 0.0f;
        bool sounding = false;  // above SILENCE_LEVEL
    };
    const Step& Back(int stepsAgo) const;
    float MedianBefore(int stepsAgo);
    std::optional<Onset> Decide();

    std::array<float, BANDS> previous_{};
    std::vector<Step> ring_;  // the last steps, newest at head_
    size_t head_ = 0;
    size_t count_ = 0;
    std::vector<float> scratch_;  // for the median, allocated once
};

}  // namespace spectrail
