// TunedNoteRule: the Tuned chart style's way from analysis steps to notes: the OnsetDetector
// finds the rises, the OnsetNotePicker keeps the clear ones at the difficulty's rate (faint ones
// only to hold its floor), and the LaneTertiles give the kept ones their lanes by brightness.
// The generator feeds it the raw bands of each step with the step's real time and spawns what
// it returns. No engine.
#pragma once

#include <optional>
#include <span>

#include "audio/LaneTertiles.h"
#include "audio/OnsetDetector.h"
#include "audio/OnsetNotePicker.h"

namespace spectrail {

class TunedNoteRule {
public:
    struct Note {
        int lane;
        double time;  // the real time of the analysis step at which its sound rose
    };

    TunedNoteRule(float notesPerSecond, float floorPerSecond, float minSpacing);
    std::optional<Note> Step(std::span<const float> bands, double time);

    OnsetDetector& Detector() { return detector_; }

private:
    OnsetDetector detector_;
    OnsetNotePicker picker_;
    LaneTertiles lanes_;
};

}  // namespace spectrail
