#include "audio/OnsetNotePicker.h"

#include <algorithm>
#include <cmath>

namespace spectrail {

OnsetNotePicker::OnsetNotePicker(float targetPerSecond, float floorPerSecond, float minSpacing)
    : target_(std::max(targetPerSecond, 0.0f)),
      floor_(std::clamp(floorPerSecond, 0.0f, target_)),
      spacing_(std::max(minSpacing, 0.0f)) {}

// The rate at which onsets of this kind may be notes now. A strong onset gets the target, plus
// what the song so far owes to it paid back over PAY_BACK (minus what it is ahead). A weaker
// one gets nothing while the song keeps its floor, and the shortfall once it does not; the
// floor is never more than what the music carries, so a sparse song or stretch gets notes
// where its sound rises, not in the gaps between.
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

// The song's recent clear and strong attacks, and from them the floor it carries now. The floor
// owed grows only by what the music carried meanwhile: a stretch with no clear attack owes
// nothing, so the flicker after it is not made to pay for it.
void OnsetNotePicker::Follow(const Onset& onset) {
    const double now = onset.time;
    if (first_ < 0.0) first_ = lastSeen_ = now;
    while (!clear_.empty() && now - clear_.front() > CARRY_WINDOW) clear_.pop_front();
    while (!strong_.empty() && now - strong_.front() > CARRY_WINDOW) strong_.pop_front();
    if (onset.strength >= CLEAR_STRENGTH) clear_.push_back(now);
    if (onset.strength >= STRONG_STRENGTH) strong_.push_back(now);
    const double span = std::clamp(now - first_, 1.0, CARRY_WINDOW);
    carriedNow_ =
        std::min(CARRY * static_cast<double>(clear_.size()), CARRY_STRONG * static_cast<double>(strong_.size())) / span;
    floorNow_ = std::min(static_cast<double>(floor_), carriedNow_);
    floorDue_ += floorNow_ * std::max(0.0, now - lastSeen_);
    lastSeen_ = now;
}

// Ranked among the peaks of the last WINDOW seconds: an onset with a stronger one within the
// spacing can never be a note itself, so it does not take a place in the rank either (else a
// song of close pairs would get half its rate).
bool OnsetNotePicker::IsCandidate(const Onset& onset) {
    const double now = onset.time;
    while (!seen_.empty() && now - seen_.front().time > WINDOW) seen_.pop_front();
    bool shadowed = false;
    size_t stronger = 0;
    for (Seen& s : seen_) {
        if (now - s.time < spacing_) {
            if (s.strength < onset.strength) s.shadowed = true;
            else shadowed = true;
        }
        if (s.strength > onset.strength && !s.shadowed) ++stronger;
    }
    seen_.push_back({now, onset.strength, shadowed});
    // Among the peaks of the window (or of the song so far while it is shorter), this many
    // stronger ones may come before this one is left out.
    const double span = std::clamp(now - first_, 1.0, WINDOW);
    return static_cast<double>(stronger) < RateFor(onset, now) * span;
}

void OnsetNotePicker::Offer(const Onset& onset) {
    Follow(onset);
    if (IsCandidate(onset)) candidates_.push_back({onset, false});
}

// A stronger candidate within the spacing, before or after (the earlier one of two equal):
// which of two close onsets becomes the note then depends on those two alone, not on which
// came first after the notes before them, so a strength a few percent off on another master
// changes one note at most instead of every one after it.
bool OnsetNotePicker::Outshone(const Candidate& c) const {
    for (const Candidate& d : candidates_) {
        if (&d == &c || std::abs(d.onset.time - c.onset.time) >= spacing_) continue;
        if (d.onset.strength > c.onset.strength) return true;
        if (d.onset.strength == c.onset.strength && d.onset.time < c.onset.time) return true;
    }
    return false;
}

std::optional<Onset> OnsetNotePicker::Next(double heardUntil) {
    std::optional<Onset> note;
    for (Candidate& c : candidates_) {
        if (c.decided) continue;
        // Every onset within the spacing after it must have been heard.
        if (c.onset.time + spacing_ > heardUntil) break;
        c.decided = true;
        if (Outshone(c)) continue;
        const double now = c.onset.time;
        while (!kept_.empty() && now - kept_.front() > BURST_WINDOW) kept_.pop_front();
        if (static_cast<double>(kept_.size()) + 1.0 > BURST_FACTOR * target_ * BURST_WINDOW) continue;
        kept_.push_back(now);
        ++keptTotal_;
        note = c.onset;
        break;
    }
    Forget(heardUntil);
    return note;
}

// A decided candidate is kept while one still undecided, or one not yet heard, may lie within
// the spacing of it.
void OnsetNotePicker::Forget(double heardUntil) {
    double open = heardUntil;
    for (const Candidate& c : candidates_) {
        if (!c.decided) {
            open = std::min(open, c.onset.time);
            break;
        }
    }
    while (!candidates_.empty() && candidates_.front().decided && candidates_.front().onset.time + spacing_ < open) {
        candidates_.pop_front();
    }
}

}  // namespace spectrail
