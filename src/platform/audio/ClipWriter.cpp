/*
 * Turns float frames into interleaved 16-bit samples at the clip rate. Begin checks the format and
 * makes a resampler only when the rates differ; Write sends frames through it or straight to the
 * store; Finish collects the tail it still holds. The calls must come in that order, with the
 * samples taken last.
 */
#include "platform/audio/ClipWriter.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioClip.h"

namespace platform::audio {

namespace {

// Lengths in a file header only size the buffer; a lying header must not make us reserve
// gigabytes. Longer streams still load, the buffer just grows.
constexpr int64_t MAX_RESERVED_SECONDS = 15 * 60;

int16_t ToPcm16(float x) {
    // Tested first because clamp lets NaN through, and lrint has no defined result for it.
    if (std::isnan(x)) return 0;
    x = std::clamp(x, -1.0f, 1.0f);
    return static_cast<int16_t>(std::lrint(x * AudioClip::PCM_SCALE));
}

}  // namespace

ClipWriter::ClipWriter(int targetRate) : targetRate_(targetRate) {}

ClipWriter::~ClipWriter() = default;

bool ClipWriter::Begin(int sourceRate, int channels, int64_t expectedFrames, std::string& error) {
    if (channels < 1 || channels > 2) {
        error = std::to_string(channels) + " channels (only mono and stereo play)";
        return false;
    }
    if (!AudioClip::IsSupportedRate(sourceRate)) {
        error = "unsupported sample rate " + std::to_string(sourceRate) + " Hz";
        return false;
    }
    if (!AudioClip::IsSupportedRate(targetRate_)) {
        error = "unsupported target rate " + std::to_string(targetRate_) + " Hz";
        return false;
    }
    // Still 0 after a refusal above, which makes Write do nothing and Frames() return 0.
    channels_ = channels;
    if (sourceRate != targetRate_) {
        resampler_ = std::make_unique<Resampler>(sourceRate, targetRate_, channels, QUALITY);
        if (!resampler_->Ok()) {
            error = "cannot resample " + std::to_string(sourceRate) + " Hz: " + resampler_->Error();
            return false;
        }
    }
    if (expectedFrames > 0) {
        const int64_t cap = MAX_RESERVED_SECONDS * sourceRate;
        // Resampling may give a few frames more than the exact ratio.
        const int64_t slack = resampler_ ? 4096 : 0;
        // Capped before multiplying, so a huge header length cannot overflow. 480000 frames from
        // 48000 to 44100 Hz reserve 441000 + 4096.
        const int64_t frames = std::min(expectedFrames, cap) * targetRate_ / sourceRate + slack;
        samples_.reserve(static_cast<size_t>(frames * channels));
    }
    return true;
}

void ClipWriter::Write(const float* interleaved, size_t frames) {
    if (channels_ == 0 || frames == 0) return;
    if (!resampler_) {
        Append(interleaved, frames * channels_);
        return;
    }
    const auto out = resampler_->Process(interleaved, frames);
    Append(out.data(), out.size());
}

// With the resampler gone, a later Write would store frames at the source rate. One million
// samples are trimmed only above a capacity of 1085536.
void ClipWriter::Finish() {
    if (resampler_) {
        const auto out = resampler_->Flush();
        Append(out.data(), out.size());
        resampler_.reset();
    }
    // Only worth a copy when a header overestimated the length by a fair margin.
    if (samples_.capacity() > samples_.size() + samples_.size() / 50 + 65536) samples_.shrink_to_fit();
}

// Counts frames at the target rate; read it before TakeSamples moves the store away.
int64_t ClipWriter::Frames() const {
    return channels_ == 0 ? 0 : static_cast<int64_t>(samples_.size() / channels_);
}

// `samples` counts single values, not frames.
void ClipWriter::Append(const float* interleaved, size_t samples) {
    const size_t start = samples_.size();
    samples_.resize(start + samples);
    std::transform(interleaved, interleaved + samples, samples_.begin() + static_cast<std::ptrdiff_t>(start),
                   ToPcm16);
}

}  // namespace platform::audio
