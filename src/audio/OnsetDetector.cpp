#include "audio/OnsetDetector.h"

#include <algorithm>
#include <cmath>

namespace spectrail {

namespace {
// Enough steps for the median's half second at up to 240 steps per second, plus the look-ahead.
constexpr size_t RING = 128;
// The median never looks at more than this many steps, whatever the step rate.
constexpr size_t MEDIAN_MAX = 120;
}  // namespace

OnsetDetector::OnsetDetector() : ring_(RING), scratch_(MEDIAN_MAX) {}

const OnsetDetector::Step& OnsetDetector::Back(int stepsAgo) const {
    return ring_[(head_ + RING - static_cast<size_t>(stepsAgo)) % RING];
}

// The song's own level: a half-second mean of all 64 bands, held at its highs and let fall
// slowly, so a fade or a quiet passage is measured against the song around it, not against
// itself, and a master made quieter or louder throughout scales it with its bands.
void OnsetDetector::FollowLevel(float total, double time) {
    const double dt = lastTime_ > -1.0e29 ? std::clamp(time - lastTime_, 0.0, 1.0) : 0.0;
    lastTime_ = time;
    if (dt <= 0.0 && mean_ <= 0.0f) {
        mean_ = total;
    } else {
        mean_ += (total - mean_) * static_cast<float>(1.0 - std::exp(-dt / LEVEL_SECONDS));
    }
    const float held = reference_ * static_cast<float>(std::exp2(-dt / LEVEL_HALF_LIFE));
    reference_ = std::max({mean_, PEAK_SHARE * total, held, LEVEL_LEAST});
}

std::optional<Onset> OnsetDetector::Push(std::span<const float> bands, double time) {
    Heard& heard = heard_[heardNext_];
    heardNext_ = (heardNext_ + 1) % heard_.size();
    heard.time = time;
    heard.total = 0.0f;
    for (int b = 0; b < BANDS; ++b) {
        heard.bands[b] = b < static_cast<int>(bands.size()) && bands[b] > 0.0f ? bands[b] : 0.0f;
        heard.total += heard.bands[b];
    }
    FollowLevel(heard.total, time);
    heardCount_ = std::min(heardCount_ + 1, heard_.size());
    if (heardCount_ < heard_.size()) return std::nullopt;
    // The oldest step heard is measured now, against a level that has heard LEVEL_AHEAD steps
    // more: the first trace of a sound after silence is small beside the sound itself.
    AddStep(heard_[heardNext_]);
    return Decide();
}

void OnsetDetector::AddStep(const Heard& heard) {
    Step step;
    step.time = heard.time;
    // Each band against the song's level: the same sound at any master level gives the same
    // compressed levels, and so the same rises.
    const float scale = compression / reference_;
    float weighted = 0.0f;
    float rising = 0.0f;
    for (int b = 0; b < BANDS; ++b) {
        const float level = std::log1p(scale * heard.bands[b]);
        const float rise = level - previous_[b];
        previous_[b] = level;
        if (rise > 0.0f) {
            step.flux += rise * (1.0f + tilt * static_cast<float>(b) / 63.0f);
            rising += rise;
            weighted += rise * static_cast<float>(b);
        }
    }
    // The brightness is the plain centre of the rise over the bands, free of the tilt.
    step.brightness = rising > 0.0f ? weighted / rising : 0.0f;
    step.sounding = heard.total > SILENCE_LEVEL && heard.total > reference_ * FADE_FLOOR;
    head_ = (head_ + 1) % RING;
    ring_[head_] = step;
    count_ = std::min(count_ + 1, RING);
}

// The median of the flux over the half second before the step `stepsAgo` back (the step itself
// included), so one loud passage raises the bar only for the half second after it.
float OnsetDetector::MedianBefore(int stepsAgo) {
    const double until = Back(stepsAgo).time;
    size_t n = 0;
    for (size_t k = static_cast<size_t>(stepsAgo); k < count_ && n < MEDIAN_MAX; ++k) {
        const Step& s = Back(static_cast<int>(k));
        if (until - s.time > MEDIAN_SECONDS) break;
        scratch_[n++] = s.flux;
    }
    if (n == 0) return 0.0f;
    auto mid = scratch_.begin() + static_cast<long>(n / 2);
    std::nth_element(scratch_.begin(), mid, scratch_.begin() + static_cast<long>(n));
    return *mid;
}

double OnsetDetector::HeardUntil() const {
    return count_ >= static_cast<size_t>(2 * LOOKAHEAD + 1) ? Back(LOOKAHEAD).time : -1.0e30;
}

std::optional<Onset> OnsetDetector::Decide() {
    if (count_ < static_cast<size_t>(2 * LOOKAHEAD + 1)) return std::nullopt;
    const Step& c = Back(LOOKAHEAD);
    if (!c.sounding || !(c.flux > 0.0f)) return std::nullopt;
    // The local maximum: strictly above the steps before it, at least as high as those after,
    // so a flat top is counted once, at its first step.
    for (int k = 1; k <= LOOKAHEAD; ++k) {
        if (!(c.flux > Back(LOOKAHEAD + k).flux) || Back(LOOKAHEAD - k).flux > c.flux) return std::nullopt;
    }
    const float threshold = MedianBefore(LOOKAHEAD) * medianRatio + floor;
    if (!(c.flux > threshold)) return std::nullopt;
    // The rise peaked between the steps: a parabola through the three fluxes around the top
    // places it within half a step.
    const float a = Back(LOOKAHEAD + 1).flux;
    const float b = c.flux;
    const float d = Back(LOOKAHEAD - 1).flux;
    const float curve = a - 2.0f * b + d;
    float shift = curve < 0.0f ? 0.5f * (a - d) / curve : 0.0f;
    shift = std::clamp(shift, -0.5f, 0.5f);
    const double stepBefore = c.time - Back(LOOKAHEAD + 1).time;
    const double stepAfter = Back(LOOKAHEAD - 1).time - c.time;
    Onset onset;
    onset.time = c.time + (shift < 0.0f ? shift * stepBefore : shift * stepAfter);
    onset.strength = c.flux - threshold;
    onset.brightness = c.brightness;
    return onset;
}

}  // namespace spectrail
