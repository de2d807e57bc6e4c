#include "audio/OnsetNotePicker.h"

#include <algorithm>

namespace spectrail {

OnsetNotePicker::OnsetNotePicker(float targetPerSecond, float minSpacing)
    : target_(std::max(targetPerSecond, 0.0f)), spacing_(std::max(minSpacing, 0.0f)) {}

// How many of the onsets in the window may be notes: the target rate over the window (or over
// the song so far while it is shorter), raised by four times what the notes kept in that time
// fall short of it (lowered when they run over): onsets lost to the spacing are made up by
// weaker ones nearby, and the rate settles within a few percent of the target.
double OnsetNotePicker::Quota(double now) const {
    const double span = std::clamp(now - first_, 1.0, WINDOW);
    const double due = target_ * span;
    return std::max(0.0, due + CATCH_UP * (due - static_cast<double>(kept_.size())));
}

bool OnsetNotePicker::Keep(const Onset& onset) {
    const double now = onset.time;
    if (first_ < 0.0) first_ = now;
    while (!seen_.empty() && now - seen_.front().time > WINDOW) seen_.pop_front();
    while (!kept_.empty() && now - kept_.front() > BURST_WINDOW) kept_.pop_front();
    size_t stronger = 0;
    for (const Seen& s : seen_) {
        if (s.strength > onset.strength) ++stronger;
    }
    seen_.push_back({now, onset.strength});
    if (static_cast<double>(stronger) >= Quota(now)) return false;
    if (now - lastKept_ < spacing_) return false;
    if (static_cast<double>(kept_.size()) + 1.0 > BURST_FACTOR * target_ * BURST_WINDOW) return false;
    kept_.push_back(now);
    lastKept_ = now;
    return true;
}

}  // namespace spectrail
