// OffsetCalibration: how late the player hears (or sees) a cue, from their taps on a steady
// series of cues. The player's lateness is the one that the most taps agree on (anywhere in the
// range the settings take, even beyond half the cue spacing); each tap is then paired with the
// cue that lateness puts it on, the pairs are cleared of outliers around their median, and the
// median of what is left is the offset. Plain logic; the calibration screen plays the cues and
// feeds the taps.
#pragma once

#include <optional>
#include <vector>

namespace spectrail {

class OffsetCalibration {
public:
    // Fewer taps than this say too little about the player's timing to be stored.
    static constexpr int MIN_TAPS = 16;
    // The lateness looked for lies within this of 0, either way (the settings' own range); the
    // edge itself is as far from a cue as a tap can be, no lateness at all.
    static constexpr double MAX_OFFSET = 0.5;
    // Taps that agree on a lateness lie within this of it: a steady player's spread.
    static constexpr double STEADY_WINDOW = 0.05;
    // A tap further than this from where the player's lateness puts its cue was not meant for one.
    static constexpr double MAX_PAIRING = 0.25;
    // Taps more than this many median deviations from the median are slips, not timing.
    static constexpr double OUTLIER_DEVIATIONS = 3.0;

    // The moment the player perceives a cue (its sound leaving the speaker, its flash shown).
    void AddCue(double seconds);
    void AddTap(double seconds);
    void Clear();

    // Taps that pair with a cue and are not outliers.
    int UsableTaps() const;
    // The offset in milliseconds (positive: the player taps after the cue), once at least
    // MIN_TAPS taps are usable.
    std::optional<float> OffsetMs() const;

private:
    std::vector<double> Differences() const;
    double Lateness(const std::vector<double>& cues) const;
    int TapsAgreeingWith(const std::vector<double>& cues, double lateness) const;
    std::vector<double> cues_;
    std::vector<double> taps_;
};

}  // namespace spectrail
