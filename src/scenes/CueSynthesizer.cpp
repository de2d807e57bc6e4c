/*
 * Each public method fills a buffer with samples computed at rate_ and passes it to Make, which
 * fades its ends and wraps it as a one-channel clip. Pluck, Arpeggio and Chord build on the
 * decaying tone of PluckAt, while the others shape their own waveforms. With namesOnly_ set, each
 * returns a NameOnly clip before computing anything. No call changes the object, so cues can be
 * made in any order.
 */
#include "scenes/CueSynthesizer.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace spectrail {

namespace {

constexpr float TWO_PI = 6.28318530718f;

// A short fade at both ends keeps every cue free of clicks.
void Fade(std::vector<float>& s, int rate) {
    // The ramp lasts 5 ms (240 frames at 48000 Hz). Capping it at half the buffer keeps the two
    // ramps from overlapping, and a buffer under two samples skips the loop.
    const size_t edge = std::min(s.size() / 2, static_cast<size_t>(rate / 200));
    for (size_t i = 0; i < edge; ++i) {
        const float g = static_cast<float>(i) / static_cast<float>(edge);
        s[i] *= g;
        s[s.size() - 1 - i] *= g;
    }
}

CueSynthesizer::Clip Make(std::vector<float> s, int rate, const std::string& name) {
    Fade(s, rate);
    return platform::audio::AudioClip::FromSamples(s, 1, rate, name);
}

float PluckAt(float t, float hz, float seconds, float brightness) {
    // The envelope falls to e^-5, about 0.7%, at t = seconds, which must not be zero.
    const float env = std::exp(-5.0f * t / seconds);
    const float phase = TWO_PI * hz * t;
    return env * (std::sin(phase) + brightness * std::sin(2.0f * phase) + 0.5f * brightness * std::sin(3.0f * phase));
}

size_t Frames(float seconds, int rate) { return static_cast<size_t>(seconds * static_cast<float>(rate)); }

}  // namespace

CueSynthesizer::Clip CueSynthesizer::NameOnly(const std::string& name) const {
    return platform::audio::AudioClip::FromSamples({0.0f}, 1, rate_, name);
}

CueSynthesizer::Clip CueSynthesizer::Pluck(const std::string& name, float hz, float seconds, float brightness) const {
    if (namesOnly_) return NameOnly(name);
    std::vector<float> s(Frames(seconds, rate_));
    for (size_t i = 0; i < s.size(); ++i) {
        s[i] = 0.5f * PluckAt(static_cast<float>(i) / rate_, hz, seconds, brightness);
    }
    return Make(std::move(s), rate_, name);
}

CueSynthesizer::Clip CueSynthesizer::Sweep(const std::string& name, float fromHz, float toHz, float seconds) const {
    if (namesOnly_) return NameOnly(name);
    std::vector<float> s(Frames(seconds, rate_));
    float phase = 0.0f;
    for (size_t i = 0; i < s.size(); ++i) {
        const float u = static_cast<float>(i) / static_cast<float>(s.size());
        // The pitch moves by equal ratios in equal times: from 220 to 880 Hz the midpoint is 440,
        // not 550. Neither end may be zero.
        const float hz = fromHz * std::pow(toHz / fromHz, u);
        // Phase is summed frame by frame because the pitch keeps changing; multiplying the current
        // hz by the elapsed time would bend the glide.
        phase += TWO_PI * hz / static_cast<float>(rate_);
        s[i] = 0.4f * std::sin(phase) * std::sin(3.14159265f * u);
    }
    return Make(std::move(s), rate_, name);
}

CueSynthesizer::Clip CueSynthesizer::Arpeggio(const std::string& name, std::initializer_list<float> hz, float step,
                                              float ring) const {
    if (namesOnly_) return NameOnly(name);
    const float total = step * static_cast<float>(hz.size()) + ring;
    std::vector<float> s(Frames(total, rate_), 0.0f);
    float start = 0.0f;
    for (float f : hz) {
        // Each note rings to the end of the buffer over the later ones; ring sets its decay, not a
        // cut-off.
        for (size_t i = Frames(start, rate_); i < s.size(); ++i) {
            const float t = static_cast<float>(i) / rate_ - start;
            s[i] += 0.3f * PluckAt(t, f, ring, 0.2f);
        }
        start += step;
    }
    return Make(std::move(s), rate_, name);
}

CueSynthesizer::Clip CueSynthesizer::Chord(const std::string& name, std::initializer_list<float> hz,
                                           float seconds) const {
    if (namesOnly_) return NameOnly(name);
    std::vector<float> s(Frames(seconds, rate_), 0.0f);
    // The notes share the level, so four get 0.15 each; the max avoids dividing by zero on an
    // empty list.
    const float gain = 0.6f / static_cast<float>(std::max<size_t>(1, hz.size()));
    for (float f : hz) {
        for (size_t i = 0; i < s.size(); ++i) s[i] += gain * PluckAt(static_cast<float>(i) / rate_, f, seconds, 0.25f);
    }
    return Make(std::move(s), rate_, name);
}

CueSynthesizer::Clip CueSynthesizer::Swell(const std::string& name, float seconds, unsigned seed) const {
    if (namesOnly_) return NameOnly(name);
    std::vector<float> s(Frames(seconds, rate_));
    unsigned state = seed * 2654435761u + 1u;
    float low = 0.0f;
    for (size_t i = 0; i < s.size(); ++i) {
        state = state * 1664525u + 1013904223u;
        // The top 24 bits, which a float holds exactly, map to -1 up to just below 1.
        const float white = static_cast<float>(state >> 8) / static_cast<float>(1u << 24) * 2.0f - 1.0f;
        low += 0.08f * (white - low);  // a soft low-pass: distant, not hissing
        const float u = static_cast<float>(i) / static_cast<float>(s.size());
        s[i] = 1.6f * low * std::sin(3.14159265f * u);
    }
    return Make(std::move(s), rate_, name);
}

CueSynthesizer::Clip CueSynthesizer::Buzz(const std::string& name, float hz, float seconds) const {
    if (namesOnly_) return NameOnly(name);
    std::vector<float> s(Frames(seconds, rate_));
    for (size_t i = 0; i < s.size(); ++i) {
        const float t = static_cast<float>(i) / rate_;
        // This is twice the distance to the nearest whole cycle: at 0.75 cycles, 0.75 - 1 gives
        // -0.5.
        const float saw = 2.0f * (hz * t - std::floor(hz * t + 0.5f));
        s[i] = 0.3f * saw * std::exp(-6.0f * t / seconds);
    }
    return Make(std::move(s), rate_, name);
}

}  // namespace spectrail
