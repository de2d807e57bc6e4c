// ClipWriter: where decoders put their samples. Takes interleaved float frames at the
// stream's own rate, resamples them (once, here) to the clip rate and stores them as
// interleaved 16-bit PCM, the clip's compact form. Knows no file format; mono or stereo only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/Resampler.h"

namespace platform::audio {

class ClipWriter {
public:
    // The filter used for every clip: fast enough to decode a song well under the time a
    // general-purpose decoder takes, and clean at 16 bits.
    static constexpr ResampleQuality QUALITY = ResampleQuality::Low;

    explicit ClipWriter(int targetRate);
    ~ClipWriter();

    // The stream's format, once, before any Write. `expectedFrames` (at the stream's rate,
    // negative when unknown) only sizes the buffer. False with `error` on a format we refuse.
    bool Begin(int sourceRate, int channels, int64_t expectedFrames, std::string& error);
    void Write(const float* interleaved, size_t frames);
    // Drains the resampler and trims spare capacity; call once after the last Write.
    void Finish();

    int Channels() const { return channels_; }
    int Rate() const { return targetRate_; }
    int64_t Frames() const;
    std::vector<int16_t> TakeSamples() { return std::move(samples_); }

private:
    void Append(const float* interleaved, size_t samples);

    int targetRate_;
    int channels_ = 0;
    std::unique_ptr<Resampler> resampler_;
    std::vector<int16_t> samples_;
};

}  // namespace platform::audio
