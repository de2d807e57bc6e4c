#include "scenes/Tuning.h"

namespace spectrail {

const std::array<DifficultyTuning, 5>& Tuning::Difficulties() {
    // Slow and sparse at BABY, fast and dense at EXPERT. The density is set by the spacing
    // rather than by skipping analysis steps: a step sees only 23 ms of sound, so a long beat
    // delay skips whole onsets instead of thinning them evenly. Each spacing lies a little
    // below a whole number of 60 Hz frames (45, 30, 15, 9 and 6), so a frame that falls on
    // the boundary cannot make the gap one frame longer or shorter from song to song.
    static const std::array<DifficultyTuning, 5> table{{
        {6.0f, 0.0f, 1.6f, 0.74f},   // BABY
        {8.0f, 0.0f, 1.4f, 0.49f},   // EASY
        {10.0f, 0.0f, 1.2f, 0.24f},  // MEDIUM
        {12.0f, 0.0f, 1.0f, 0.14f},  // HARD
        {14.0f, 0.0f, 0.9f, 0.09f},  // EXPERT
    }};
    return table;
}

const GeneratorTuning& Tuning::Generator() {
    // The loudest raw band is nearly always a bass bin, so the lanes split the low end: bands
    // 5 and up (above about 200 Hz) go right, bands 3 and 4 and loud bands 0 to 2 go to the
    // centre, quiet bands 0 to 2 (the kick and the sub-bass) go left.
    static const GeneratorTuning tuning{false, 1.5f, 4, 2, 30};
    return tuning;
}

}  // namespace spectrail
