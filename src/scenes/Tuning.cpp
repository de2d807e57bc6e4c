#include "scenes/Tuning.h"

namespace spectrail {

const std::array<DifficultyTuning, 5>& Tuning::Difficulties() {
    // Slow and sparse at BABY, fast and dense at EXPERT. The density is set by the spacing
    // rather than by skipping analysis steps: a step sees only 23 ms of sound, so a long beat
    // delay skips whole onsets instead of thinning them evenly.
    static const std::array<DifficultyTuning, 5> table{{
        {6.0f, 0.0f, 1.6f, 0.90f},   // BABY
        {8.0f, 0.0f, 1.4f, 0.60f},   // EASY
        {10.0f, 0.0f, 1.2f, 0.36f},  // MEDIUM
        {12.0f, 0.0f, 1.0f, 0.25f},  // HARD
        {14.0f, 0.0f, 0.9f, 0.17f},  // EXPERT
    }};
    return table;
}

const GeneratorTuning& Tuning::Generator() {
    static const GeneratorTuning tuning{false, 1.7f, 40, 11, 2};
    return tuning;
}

}  // namespace spectrail
