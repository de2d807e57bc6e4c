#include "audio/LaneTertiles.h"

namespace spectrail {

LaneTertiles::LaneTertiles() : history_(HISTORY, 0.0f) {}

int LaneTertiles::Lane(float brightness) {
    // The note's rank among the recent ones.
    size_t below = 0;
    size_t equal = 0;
    for (size_t i = 0; i < count_; ++i) {
        if (history_[i] < brightness) ++below;
        else if (history_[i] == brightness) ++equal;
    }
    history_[next_] = brightness;
    next_ = (next_ + 1) % HISTORY;
    if (count_ < HISTORY) ++count_;
    if (count_ == 1) return 1;
    // Where the note stands, 0 (deepest) to 1 (brightest). Ties take turns at standing low,
    // middle and high among their equals, so a sound repeated exactly still spreads over
    // the lanes.
    const double tiePlace = (2.0 * static_cast<double>(tieTurn_) + 1.0) / 6.0;
    if (equal > 0) tieTurn_ = (tieTurn_ + 1) % 3;
    const double rank =
        (static_cast<double>(below) + tiePlace * static_cast<double>(equal)) / static_cast<double>(count_ - 1);
    if (rank >= 1.0 - OUTER_SHARE) return 0;
    if (rank < OUTER_SHARE) return 2;
    return 1;
}

}  // namespace spectrail
