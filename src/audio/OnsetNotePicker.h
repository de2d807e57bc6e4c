// OnsetNotePicker: chooses which onsets become notes. A strong onset (one that rises far above
// the sound around it) is a candidate when it is among the strongest peaks of the last WINDOW
// seconds at the difficulty's rate, raised while the song so far owes notes to it; a weaker one
// only when the song would otherwise fall below its floor: the difficulty's, or less where the
// music has fewer clear attacks than that. Of the candidates within the minimum spacing of each
// other only the strongest becomes a note, once every onset of that spacing has been heard; never
// past BURST_FACTOR times the rate in ten seconds. Sparse music gets fewer notes rather than
// notes between its sounds. No engine.
#pragma once

#include <cstddef>
#include <deque>
#include <optional>

#include "audio/Onset.h"

namespace spectrail {

class OnsetNotePicker {
public:
    static constexpr double WINDOW = 10.0;  // seconds of onsets the strength is ranked among
    static constexpr double BURST_WINDOW = 10.0;
    // Of the rate asked for, which lies 2 to 5 % over the difficulty's promise: just under twice the
    // promise in any ten seconds.
    static constexpr double BURST_FACTOR = 1.9;
    // An onset at least this strong is a clear attack. On the measured songs the onsets above
    // it came at 0.8 to 1.1 times the rate of aubioonset's onsets (but for the swells of a slow
    // theme), while the fainter ones (the flickers of pads and noisy textures) were mostly none
    // of them. At 22 rather than 20 the weakest songs put 1 to 7 points more of their notes on
    // the sound, the same songs keeping their bands.
    static constexpr float CLEAR_STRENGTH = 22.0f;
    // An onset at least this strong is kept at the full rate; on the corpus nearly all of them
    // lie on aubioonset's (96 to 100 % at BABY to EXPERT on the dense songs), the weaker clear
    // ones far less often.
    static constexpr float STRONG_STRENGTH = 30.0f;
    // What the music carries: the floor is at most CARRY times the clear onsets of the last
    // CARRY_WINDOW seconds (a little over one, since the spacing leaves some of them out), and
    // at most CARRY_STRONG times its strong ones. A slow theme of swells has clear onsets but
    // few strong ones: it gets its clear onsets and no flicker between them (on the corpus
    // aubioonset found 1.0 to 2.4 onsets for each strong one of ours).
    static constexpr double CARRY = 1.15;
    static constexpr double CARRY_STRONG = 2.3;
    static constexpr double CARRY_WINDOW = 60.0;
    // Notes owed to the rate are made up on strong onsets over about this long, so a quiet
    // passage hands its notes to the attacks that follow it. Long, so that one note more or
    // less barely moves the bar for the next ones: at 30 s a strength 1 % different turned
    // 2.8 % of BABY's notes on `brainsukker`, at 120 s 1.2 %.
    static constexpr double PAY_BACK = 120.0;
    // Below the floor, faint onsets make up the shortfall this quickly.
    static constexpr double FLOOR_PAY_BACK = 3.0;

    // `targetPerSecond`: the rate asked for; `floorPerSecond`: the fewest notes per second the
    // song is given while its clear onsets carry them; `minSpacing`: the shortest time between
    // two notes, and how long a candidate waits for a stronger one.
    OnsetNotePicker(float targetPerSecond, float floorPerSecond, float minSpacing);
    // Hands the picker the next onset (in the order of their times).
    void Offer(const Onset& onset);
    // The next onset that has become a note, once every onset before `heardUntil` has been
    // offered (the detector's HeardUntil); nothing when none is decided yet.
    std::optional<Onset> Next(double heardUntil);

private:
    struct Seen {
        double time;
        float strength;
        bool shadowed;  // a stronger onset lies within the spacing: no peak of its own
    };
    struct Candidate {
        Onset onset;
        bool decided;
    };
    double RateFor(const Onset& onset, double now) const;
    bool IsCandidate(const Onset& onset);
    void Follow(const Onset& onset);
    bool Outshone(const Candidate& c) const;
    void Forget(double heardUntil);

    float target_;
    float floor_;
    float spacing_;
    std::deque<Seen> seen_;             // onsets of the last WINDOW seconds
    std::deque<Candidate> candidates_;  // the last ones, decided or waiting for their spacing
    std::deque<double> kept_;           // notes of the last BURST_WINDOW seconds
    double first_ = -1.0;               // time of the first onset: the song's count starts there
    size_t keptTotal_ = 0;
    std::deque<double> clear_;   // clear onsets of the last CARRY_WINDOW seconds
    std::deque<double> strong_;  // strong onsets of the last CARRY_WINDOW seconds
    double floorNow_ = 0.0;      // the floor the music carries now
    double carriedNow_ = 0.0;    // what the clear and strong onsets' recent rates carry
    double floorDue_ = 0.0;      // notes the floor has asked for since the first onset
    double lastSeen_ = 0.0;
};

}  // namespace spectrail
