/*
 * Turns each analysis step's bands into at most one note, through onset detection, picking and
 * lane choice.
 */
#include "audio/TunedNoteRule.h"

namespace spectrail {

TunedNoteRule::TunedNoteRule(float notesPerSecond, float floorPerSecond, float minSpacing)
    : picker_(notesPerSecond, floorPerSecond, minSpacing) {}

std::optional<TunedNoteRule::Note> TunedNoteRule::Step(std::span<const float> bands, double time) {
    if (const std::optional<Onset> onset = detector_.Push(bands, time)) picker_.Offer(*onset);
    // Asked even without a new onset, since earlier candidates wait until their spacing has been
    // heard.
    const std::optional<Onset> note = picker_.Next(detector_.HeardUntil());
    if (!note) return std::nullopt;
    // The onset's own time, already several steps before `time`.
    return Note{lanes_.Lane(note->brightness), note->time};
}

}  // namespace spectrail
