// OnsetNotePicker: chooses which onsets become notes. A strong onset (one that rises far above
// the sound around it) is kept when it is among the strongest of the last WINDOW seconds at the
// difficulty's rate, raised while the song so far owes notes to it; a weaker one only when the
// song would otherwise fall below its floor: the difficulty's, or less where the music has fewer
// clear attacks than that. Never closer than the minimum spacing, never past BURST_FACTOR times
// the rate in ten seconds; sparse music gets fewer notes rather than notes between its sounds.
// No engine.
#pragma once

#include <cstddef>
#include <deque>

#include "audio/Onset.h"

namespace spectrail {

class OnsetNotePicker {
public:
    static constexpr double WINDOW = 10.0;  // seconds of onsets the strength is ranked among
    static constexpr double BURST_WINDOW = 10.0;
    // Of the rate asked for, which lies 5 % over the difficulty's promise: just under twice the
    // promise in any ten seconds.
    static constexpr double BURST_FACTOR = 1.9;
    // An onset at least this strong is a clear attack. On the measured songs the onsets above
    // it came at 0.7 to 1.0 times the rate of aubioonset's onsets, while the fainter ones
    // (the flickers of pads and noisy textures) were mostly none of them.
    static constexpr float CLEAR_STRENGTH = 20.0f;
    // An onset at least this strong is kept at the full rate; on the corpus nearly all of them
    // lie on aubioonset's (96 to 100 % at BABY to EXPERT on the dense songs), the weaker clear
    // ones far less often.
    static constexpr float STRONG_STRENGTH = 30.0f;
    // The floor is at most this many times the clear onsets of the last CARRY_WINDOW seconds:
    // what the music carries. A little over one, since the spacing leaves some of them out.
    static constexpr double CARRY = 1.15;
    static constexpr double CARRY_WINDOW = 60.0;
    // Notes owed to the rate are made up on strong onsets over about this long, so a quiet
    // passage hands its notes to the attacks that follow it. Long, so that one note more or
    // less barely moves the bar for the next ones: at 30 s a strength 1 % different turned
    // 2.8 % of BABY's notes on `brainsukker`, at 120 s 1.2 %.
    static constexpr double PAY_BACK = 120.0;
    // Below the floor, faint onsets make up the shortfall this quickly.
    static constexpr double FLOOR_PAY_BACK = 3.0;

    // `targetPerSecond`: the rate asked for; `floorPerSecond`: the fewest notes per second the
    // song is given while its clear onsets carry them.
    OnsetNotePicker(float targetPerSecond, float floorPerSecond, float minSpacing);
    // True when this onset becomes a note.
    bool Keep(const Onset& onset);

private:
    struct Seen {
        double time;
        float strength;
    };
    double RateFor(const Onset& onset, double now) const;

    float target_;
    float floor_;
    float spacing_;
    std::deque<Seen> seen_;     // onsets of the last WINDOW seconds
    std::deque<double> kept_;   // notes of the last BURST_WINDOW seconds
    double first_ = -1.0;       // time of the first onset: the song's count starts there
    double lastKept_ = -1.0e30;
    size_t keptTotal_ = 0;
    std::deque<double> clear_;  // clear onsets of the last CARRY_WINDOW seconds
    double floorNow_ = 0.0;
    double carriedNow_ = 0.0;   // CARRY times the clear onsets' recent rate     // the floor the music carries now
    double floorDue_ = 0.0;     // notes the floor has asked for since the first onset
    double lastSeen_ = 0.0;
};

}  // namespace spectrail
