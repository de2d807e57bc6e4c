#include "audio/OnsetNotePicker.h"

#include <algorithm>

namespace spectrail {

OnsetNotePicker::OnsetNotePicker(float targetPerSecond, float floorPerSecond, float minSpacing)
    : target_(std::max(targetPerSecond, 0.0f)),
      floor_(std::clamp(floorPerSecond, 0.0f, target_)),
      spacing_(std::max(minSpacing, 0.0f)) {}

// The rate at which onsets of this kind may be notes now. A strong onset gets the target, plus
// what the song so far owes to it paid back over PAY_BACK (minus what it is ahead). A weaker
// one gets nothing while the song keeps its floor, and the shortfall once it does not; the
// floor is never more than the clear onsets of the last CARRY_WINDOW carry, so a sparse song
// or stretch gets notes where its sound rises, not in the gaps between.
double OnsetNotePicker::RateFor(const Onset& onset, double now) const {
    const double elapsed = std::max(1.0, now - first_);
    const double kept = static_cast<double>(keptTotal_);
    const double most = BURST_FACTOR * target_;
    if (onset.strength >= STRONG_STRENGTH) {
        const double owed = target_ * elapsed - kept;
        return std::clamp(target_ + owed / PAY_BACK, 0.0, most);
    }
    // Where the music carries fewer clear attacks than the floor, each of them is a note: no
    // choice among them that a slightly different master could turn the other way.
    if (onset.strength >= CLEAR_STRENGTH && carriedNow_ <= floor_) return most;
    const double owed = floorDue_ - kept;
    if (!(owed > 0.0)) return 0.0;
    return std::clamp(floorNow_ + owed / FLOOR_PAY_BACK, 0.0, most);
}

bool OnsetNotePicker::Keep(const Onset& onset) {
    const double now = onset.time;
    if (first_ < 0.0) first_ = lastSeen_ = now;
    while (!clear_.empty() && now - clear_.front() > CARRY_WINDOW) clear_.pop_front();
    if (onset.strength >= CLEAR_STRENGTH) clear_.push_back(now);
    // The floor owed grows only by what the music carried meanwhile: a stretch with no clear
    // attack owes nothing, so the flicker after it is not made to pay for it.
    const double carried = CARRY * static_cast<double>(clear_.size()) / std::clamp(now - first_, 1.0, CARRY_WINDOW);
    carriedNow_ = carried;
    floorNow_ = std::min(static_cast<double>(floor_), carried);
    floorDue_ += floorNow_ * std::max(0.0, now - lastSeen_);
    lastSeen_ = now;
    while (!seen_.empty() && now - seen_.front().time > WINDOW) seen_.pop_front();
    while (!kept_.empty() && now - kept_.front() > BURST_WINDOW) kept_.pop_front();
    size_t stronger = 0;
    for (const Seen& s : seen_) {
        if (s.strength > onset.strength) ++stronger;
    }
    seen_.push_back({now, onset.strength});
    // Among the onsets of the window (or of the song so far while it is shorter), this many
    // stronger ones may come before this one is left out.
    const double span = std::clamp(now - first_, 1.0, WINDOW);
    if (static_cast<double>(stronger) >= RateFor(onset, now) * span) return false;
    if (now - lastKept_ < spacing_) return false;
    if (static_cast<double>(kept_.size()) + 1.0 > BURST_FACTOR * target_ * BURST_WINDOW) return false;
    kept_.push_back(now);
    lastKept_ = now;
    ++keptTotal_;
    return true;
}

}  // namespace spectrail
