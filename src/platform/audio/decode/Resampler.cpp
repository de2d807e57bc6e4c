/*
 * Feeds interleaved float frames through a libsoxr stream and hands back 16-bit samples from out_,
 * which Process and Flush share and overwrite. The constructor creates the stream or leaves state_
 * null, and then both calls return empty spans. Chunks must come in order, since the filter
 * carries state from one to the next; Flush drains what remains.
 */
#include "platform/audio/decode/Resampler.h"

#include <soxr.h>

namespace platform::audio {

namespace {

unsigned long Recipe(ResampleQuality quality) {
    switch (quality) {
        case ResampleQuality::Quick:
            return SOXR_QQ;
        case ResampleQuality::Low:
            return SOXR_LQ;
        case ResampleQuality::Medium:
            return SOXR_MQ;
        case ResampleQuality::High:
            return SOXR_HQ;
    }
    return SOXR_MQ;
}

}  // namespace

Resampler::Resampler(int inRate, int outRate, int channels, ResampleQuality quality)
    : channels_(channels), ratio_(static_cast<double>(outRate) / inRate) {
    soxr_io_spec_t io = soxr_io_spec(SOXR_FLOAT32_I, SOXR_INT16_I);
    // Dither would only add noise at the 16-bit floor and cost a random number per sample.
    io.flags |= SOXR_NO_DITHER;
    const soxr_quality_spec_t q = soxr_quality_spec(Recipe(quality), 0);
    const soxr_runtime_spec_t runtime = soxr_runtime_spec(1);
    soxr_error_t error = nullptr;
    state_ = soxr_create(inRate, outRate, static_cast<unsigned>(channels), &error, &io, &q, &runtime);
    // A null state_ is what Process, Flush and the destructor test for failure, so a handle
    // returned with an error is deleted and cleared.
    if (error) {
        error_ = error;
        if (state_) soxr_delete(state_);
        state_ = nullptr;
    }
}

Resampler::~Resampler() {
    if (state_) soxr_delete(state_);
}

// Only grows, and resize keeps the samples already written, so it can run midway through a
// conversion.
void Resampler::EnsureRoom(size_t frames) {
    if (out_.size() < frames * channels_) out_.resize(frames * channels_);
}

std::span<const int16_t> Resampler::Process(const float* interleaved, size_t frames) {
    if (!state_ || frames == 0) return {};
    // An estimate with slack: 1000 frames from 44100 to 48000 Hz get 1088 + 64 = 1152 frames of
    // room.
    EnsureRoom(static_cast<size_t>(frames * ratio_) + 64);
    size_t produced = 0;
    while (frames > 0) {
        size_t used = 0;
        size_t made = 0;
        const size_t room = out_.size() / channels_ - produced;
        soxr_process(state_, interleaved, frames, &used, out_.data() + produced * channels_, room, &made);
        interleaved += used * channels_;
        frames -= used;
        produced += made;
        if (made == room) EnsureRoom(out_.size() / channels_ * 2);
        if (used == 0 && made == 0) break;  // the library is stuck; never spin
    }
    return {out_.data(), produced * channels_};
}

std::span<const int16_t> Resampler::Flush() {
    if (!state_) return {};
    EnsureRoom(4096);
    size_t produced = 0;
    for (;;) {
        size_t made = 0;
        const size_t room = out_.size() / channels_ - produced;
        // No input (a null pointer) tells the library that the stream has ended.
        soxr_process(state_, nullptr, 0, nullptr, out_.data() + produced * channels_, room, &made);
        produced += made;
        // A full buffer may hide more output: 4096 frames made in a room of 4096 grow it to 8192
        // and ask again.
        if (made < room) break;
        EnsureRoom(out_.size() / channels_ * 2);
    }
    return {out_.data(), produced * channels_};
}

}  // namespace platform::audio
