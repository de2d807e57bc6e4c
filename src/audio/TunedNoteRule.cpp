/*
 * Chains detector, picker and lanes for one analysis step; the first two keep history, so steps
 * must come in time order.
 */
#include "audio/TunedNoteRule.h"

namespace spectrail {

TunedNoteRule::TunedNoteRule(float notesPerSecond, float floorPerSecond, float minSpacing)
    : picker_(notesPerSecond, floorPerSecond, minSpacing) {}

std::optional<TunedNoteRule::Note> TunedNoteRule::Step(std::span<const float> bands, double time) {
    const std::optional<Onset> onset = detector_.Push(bands, time);
    if (!onset || !picker_.Keep(*onset)) return std::nullopt;
    // The time is the rise's own, about three steps before `time`.
    return Note{lanes_.Lane(onset->brightness), onset->time};
}

}  // namespace spectrail
