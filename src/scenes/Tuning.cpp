#include "scenes/Tuning.h"

namespace spectrail {

const std::array<DifficultyTuning, 5>& Tuning::Difficulties() {
    // The Tuned columns: each difficulty's promised rate (1, 1.5, 2.5, 3.5, 5 notes/s) asked
    // for 2 % higher (EXPERT 5 %), since the first seconds of a song, before the picker has a
    // window to rank in, cost about that much (measured on the corpus, docs/tuning.md; at 5 %
    // the densest songs went 7 % over the promise at BABY once close onsets gave their place to
    // the stronger one, while EXPERT's densest stay at 1.02 and its fewest need every note);
    // the spacing keeps the densest runs playable.
    // Slow and sparse at BABY, fast and dense at EXPERT. The density is set by the spacing
    // rather than by skipping analysis steps: a step sees only 23 ms of sound, so a long beat
    // delay skips whole onsets instead of thinning them evenly. Each spacing lies a little
    // below a whole number of 60 Hz frames (45, 30, 15, 9 and 6), so a frame that falls on
    // the boundary cannot make the gap one frame longer or shorter from song to song.
    // The floor: 90 % of the promise at BABY to MEDIUM, 84 % at HARD and EXPERT; on music
    // with fewer clear attacks than that the rule lowers it to what the attacks carry, so a
    // sparse song falls short rather than get notes on nothing the player hears (measured:
    // docs/tuning.md). EXPERT's at 80 % left `machine_wars` at 3.84 notes/s where the 4.37 onsets a
    // second a listener hears in it ask for 3.93; at 84 % it gets 3.97.
    static const std::array<DifficultyTuning, 5> table{{
        {6.0f, 0.0f, 1.6f, 0.74f, 1.02f, 0.40f, 0.90f},   // BABY
        {8.0f, 0.0f, 1.4f, 0.49f, 1.52f, 0.25f, 1.35f},   // EASY
        {10.0f, 0.0f, 1.2f, 0.24f, 2.54f, 0.15f, 2.25f},  // MEDIUM
        {12.0f, 0.0f, 1.0f, 0.14f, 3.56f, 0.10f, 2.95f},  // HARD
        {14.0f, 0.0f, 0.9f, 0.09f, 5.25f, 0.08f, 4.20f},  // EXPERT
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

namespace spectrail {

const TunedTuning& Tuning::Tuned() {
    // A click is placed 17 ms after it sounds (the newest samples of the window weigh least, and
    // the rise peaks in the frame after the click enters it); real attacks are slower, and
    // against aubioonset on the corpus the rule lagged 26-33 ms, of which aubio's own bias is
    // about -8 ms. 24 ms puts a click 7 ms early and music within 10 ms of aubio's onsets.
    static const TunedTuning tuning{0.024f};
    return tuning;
}

}  // namespace spectrail
