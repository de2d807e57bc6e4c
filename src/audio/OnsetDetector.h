// OnsetDetector: finds the moments where the sound rises, step by step, from the analyser's 64
// raw bands. Each band is taken against the song's own running level and log-compressed, the
// positive differences to the previous step are summed (the spectral flux), and a step is an
// onset when its flux is the local maximum of the steps around it and stands above the moving
// median of the last half second; so a quieter master gives the same onsets. It looks
// DELAY steps into the future before it decides, so each onset is reported that many steps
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
    // Steps of the future the song's level has heard when a step is measured against it.
    static constexpr int LEVEL_AHEAD = 2;
    // An onset is reported this many steps after the step it lies at.
    static constexpr int DELAY = LOOKAHEAD + LEVEL_AHEAD;
    static constexpr double MEDIAN_SECONDS = 0.5;
    // All 64 bands together below this are silence to the ear: the faint noise a decoder leaves
    // just before a song's first sound (measured: 0.02 let one such note through on the corpus),
    // far below the quietest passage a song plays. No onset there.
    static constexpr float SILENCE_LEVEL = 0.2f;
    // The song's level is a mean over about this long, held at its highs and halved after
    // LEVEL_HALF_LIFE seconds without them.
    static constexpr double LEVEL_SECONDS = 0.5;
    static constexpr double LEVEL_HALF_LIFE = 20.0;
    // A loud step lifts the level at once by this share of it, so the first sound of a song
    // is measured against itself, not against the silence the mean still remembers.
    static constexpr float PEAK_SHARE = 0.3f;
    // The level is never taken as less than this, so the bands are never divided by nothing;
    // far under the level of any song we measured, even 20 dB quieter.
    static constexpr float LEVEL_LEAST = 0.2f;
    // Sound this far under the song's level is a fade's or a pause's noise floor: no onset.
    static constexpr float FADE_FLOOR = 0.01f;

    OnsetDetector();

    // Feeds the bands of one analysis step taken at `time`. Returns the onset that this step
    // lets the detector decide, if any (it lies DELAY steps back). Fewer than BANDS values
    // count as silence in the missing bands.
    std::optional<Onset> Push(std::span<const float> bands, double time);
    // Every onset before this time has been reported: the time of the step decided last (a
    // later step's onset lies at least half a step after it). Before the first, far back.
    double HeardUntil() const;

    // Log compression: how strongly a band's loudness, over the song's level, is squeezed
    // before differencing. Strong enough that a quiet instrument's attack counts beside a loud
    // pad's swell (measured on the corpus against the loudness itself: 10 put more notes on
    // onsets than 1 or 100; 2000 over the song's level is about that on a usual master).
    float compression = 2000.0f;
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
    struct Heard {
        double time = 0.0;
        float total = 0.0f;
        std::array<float, BANDS> bands{};
    };
    const Step& Back(int stepsAgo) const;
    void AddStep(const Heard& heard);
    void FollowLevel(float total, double time);
    float MedianBefore(int stepsAgo);
    std::optional<Onset> Decide();

    std::array<Heard, LEVEL_AHEAD + 1> heard_{};  // the steps not yet measured, oldest at heardNext_
    size_t heardNext_ = 0;
    size_t heardCount_ = 0;
    std::array<float, BANDS> previous_{};
    float mean_ = 0.0f;       // the song's recent level, all bands summed
    float reference_ = 0.0f;  // that level held at its highs
    double lastTime_ = -1.0e30;
    std::vector<Step> ring_;  // the last steps, newest at head_
    size_t head_ = 0;
    size_t count_ = 0;
    std::vector<float> scratch_;  // for the median, allocated once
};

}  // namespace spectrail
