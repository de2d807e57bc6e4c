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
}  // namespace

void OffsetCalibration::AddCue(double seconds) { cues_.push_back(seconds); }
void OffsetCalibration::AddTap(double seconds) { taps_.push_back(seconds); }

void OffsetCalibration::Clear() {
    cues_.clear();
    taps_.clear();
}

// Each tap against its nearest cue, outliers removed. Two taps on one cue both count: the
// player meant that cue twice, and the outlier step keeps the stray one out.
std::vector<double> OffsetCalibration::Differences() const {
    std::vector<double> paired;
    if (cues_.empty()) return paired;
    std::vector<double> cues = cues_;
    std::sort(cues.begin(), cues.end());
    for (double tap : taps_) {
        auto it = std::lower_bound(cues.begin(), cues.end(), tap);
        double best = 1e30;
        if (it != cues.end()) best = *it - tap;
        if (it != cues.begin()) {
            const double before = tap - *(it - 1);
            if (before <= std::fabs(best)) best = -before;
        }
        const double difference = -best;  // tap minus cue
        if (std::fabs(difference) <= MAX_PAIRING) paired.push_back(difference);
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
