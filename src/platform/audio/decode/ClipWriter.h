// ClipWriter: where decoders put their samples. Takes interleaved frames (float, or 16-bit when
// the decoder has them so) at the stream's own rate, resamples them once, on a worker thread
// while decoding goes on, to the clip rate, and stores them as interleaved 16-bit PCM, the
// clip's compact form. Knows no file format; mono or stereo only; used from one thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/decode/ResampleWorker.h"

namespace platform::audio {

class ClipWriter {
public:
    // The filter used for every clip: the fastest one measured, and clean at 16 bits.
    static constexpr ResampleQuality QUALITY = ResampleQuality::Low;
    // Decoders hand over one MP3 frame (576 or 1152 frames) at a time; the resampler runs far
    // faster on large blocks, so they are gathered into blocks of this many frames first. A
    // streamed song is cut into the same blocks, so both paths hand the resampler the same calls.
    static constexpr size_t BLOCK_FRAMES = 32768;

    explicit ClipWriter(int targetRate);
    ~ClipWriter();

    // The stream's format, once, before any Write. `expectedFrames` (at the stream's rate,
    // negative when unknown) only sizes the buffer. False with `error` on a format we refuse.
    bool Begin(int sourceRate, int channels, int64_t expectedFrames, std::string& error);
    // True after Begin when the stream's rate differs from the clip's. Otherwise 16-bit input
    // is stored as it comes, with no conversion at all.
    bool Resamples() const { return worker_ != nullptr; }
    void Write(const float* interleaved, size_t frames);
    void Write(const int16_t* interleaved, size_t frames);
    // Drains the resampler and trims spare capacity; call once after the last Write.
    // Throws std::bad_alloc when the worker ran out of memory.
    void Finish();

    int Channels() const { return channels_; }
    int Rate() const { return targetRate_; }
    // Frames received so far, at the stream's rate.
    int64_t FramesIn() const { return framesIn_; }
    // Frames stored, at the clip rate; complete after Finish.
    int64_t Frames() const;
    std::vector<int16_t> TakeSamples() { return std::move(samples_); }

private:
    void Store(const int16_t* interleaved, size_t samples);
    template <typename Sample, typename ToFloat>
    void Gather(const Sample* interleaved, size_t samples, ToFloat toFloat);

    int targetRate_;
    int channels_ = 0;
    int64_t framesIn_ = 0;
    // Written by the worker until Finish, when there is one.
    std::vector<int16_t> samples_;
    std::unique_ptr<ResampleWorker> worker_;
    std::vector<float> pending_;  // decoded frames waiting for a full block to resample
};

}  // namespace platform::audio
