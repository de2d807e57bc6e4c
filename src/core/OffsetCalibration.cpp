#include "core/OffsetCalibration.h"

#include <algorithm>
#include <cmath>

namespace spectrail {

namespace {
double Median(std::vector<double> v) {
    if (v.empty()) return 0.0;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : 0.5 * (v[n / 2 - 1] + v[n / 2]);
}
// A spread below this is a player as steady as the frame clock allows: taps within it of the
// median are never outliers.
constexpr double MIN_DEVIATION = 0.008;

// The cue nearest to `moment`; `cues` sorted and not empty.
double NearestCue(const std::vector<double>& cues, double moment) {
    auto it = std::lower_bound(cues.begin(), cues.end(), moment);
    if (it == cues.end()) return cues.back();
    if (it == cues.begin()) return *it;
    return moment - *(it - 1) <= *it - moment ? *(it - 1) : *it;
}
}  // namespace

void OffsetCalibration::AddCue(double seconds) { cues_.push_back(seconds); }
void OffsetCalibration::AddTap(double seconds) { taps_.push_back(seconds); }

void OffsetCalibration::Clear() {
    cues_.clear();
    taps_.clear();
}

int OffsetCalibration::TapsAgreeingWith(const std::vector<double>& cues, double lateness) const {
    int agreeing = 0;
    for (double tap : taps_) {
        if (std::fabs(tap - lateness - NearestCue(cues, tap - lateness)) <= STEADY_WINDOW) ++agreeing;
    }
    return agreeing;
}

// Every tap against every cue within the range is a guess at the player's lateness; the guess
// the most taps agree with wins. Cues come at a steady pace, so a lateness and the same one a
// cue spacing earlier put most taps on a cue alike: the taps' order tells them apart (the
// first cue without a tap, a tap after the last cue), and where even that cannot, the smaller
// lateness is the likelier player.
double OffsetCalibration::Lateness(const std::vector<double>& cues) const {
    double best = 0.0;
    int bestCount = 0;
    for (double tap : taps_) {
        auto it = std::lower_bound(cues.begin(), cues.end(), tap - MAX_OFFSET);
        for (; it != cues.end() && *it < tap + MAX_OFFSET; ++it) {
            const double guess = tap - *it;
            if (std::fabs(guess) >= MAX_OFFSET) continue;
            const int count = TapsAgreeingWith(cues, guess);
            if (count > bestCount || (count == bestCount && std::fabs(guess) < std::fabs(best))) {
                best = guess;
                bestCount = count;
            }
        }
    }
    return best;
}

// Each tap against the cue the player's lateness puts it on, outliers removed. Two taps on one
// cue both count: the player meant that cue twice, and the outlier step keeps the stray one out.
std::vector<double> OffsetCalibration::Differences() const {
    std::vector<double> paired;
    if (cues_.empty() || taps_.empty()) return paired;
    std::vector<double> cues = cues_;
    std::sort(cues.begin(), cues.end());
    const double lateness = Lateness(cues);
    for (double tap : taps_) {
        const double difference = tap - NearestCue(cues, tap - lateness);  // tap minus cue
        if (std::fabs(difference - lateness) <= MAX_PAIRING) paired.push_back(difference);
    }
    const double median = Median(paired);
    std::vector<double> deviations;
    for (double d : paired) deviations.push_back(std::fabs(d - median));
    const double spread = std::max(Median(deviations), MIN_DEVIATION);
    std::vector<double> kept;
    for (double d : paired) {
        if (std::fabs(d - median) <= OUTLIER_DEVIATIONS * spread) kept.push_back(d);
    }
    return kept;
}

int OffsetCalibration::UsableTaps() const { return static_cast<int>(Differences().size()); }

std::optional<float> OffsetCalibration::OffsetMs() const {
    const std::vector<double> kept = Differences();
    if (static_cast<int>(kept.size()) < MIN_TAPS) return std::nullopt;
    return static_cast<float>(Median(kept) * 1000.0);
}

}  // namespace spectrail
