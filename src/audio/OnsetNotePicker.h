// OnsetNotePicker: chooses which onsets become notes so that a difficulty's density holds on
// any song: an onset is kept when it is among the strongest of the last WINDOW seconds at the
// target rate, no sooner than the minimum spacing after the last note, and never past twice
// the target in the last ten seconds. A song with fewer onsets than the target gets fewer
// notes rather than notes where nothing sounds. No engine.
#pragma once

#include <cstddef>
#include <deque>

#include "audio/Onset.h"

namespace spectrail {

class OnsetNotePicker {
public:
    static constexpr double WINDOW = 10.0;  // seconds of onsets the strength is ranked among
    static constexpr double BURST_WINDOW = 10.0;
    static constexpr double BURST_FACTOR = 2.0;
    static constexpr double CATCH_UP = 4.0;

    OnsetNotePicker(float targetPerSecond, float minSpacing);
    // True when this onset becomes a note.
    bool Keep(const Onset& onset);

private:
    struct Seen {
        double time;
        float strength;
    };
    double Quota(double now) const;

    float target_;
    float spacing_;
    std::deque<Seen> seen_;     // onsets of the last WINDOW seconds
    std::deque<double> kept_;   // notes of the last BURST_WINDOW seconds
    double first_ = -1.0;       // time of the first onset: the ranking's window starts there
    double lastKept_ = -1.0e30;
};

}  // namespace spectrail
