// AudioClip: a whole sound decoded to PCM at the mixer's rate, kept as interleaved 16-bit
// samples (a 4-minute stereo song takes about 40 MiB). Immutable once made, so any number
// of sources and threads may share one. Depends on the MP3 and WAV decoders and the
// resampler; leaves out streaming from disk and more than two channels.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform::audio {

class AudioClip {
public:
    // 16-bit sample = round(x * 32768), clipped to [-32768, 32767]: the convention of the MP3
    // decoder and the resampler, so every path stores the same value for the same sound.
    static constexpr float PCM_SCALE = 32768.0f;
    static constexpr int MIN_RATE = 8000;
    static constexpr int MAX_RATE = 384000;
    static bool IsSupportedRate(int rate) { return rate >= MIN_RATE && rate <= MAX_RATE; }

    // Decodes an MP3 (VBR, ID3, gapless, exact length) or a WAV (PCM 16-bit or float 32-bit),
    // any rate, mono or stereo, resampled once to `targetRate`. On any failure writes one log
    // line naming the file and the reason, and returns nullptr.
    static std::shared_ptr<AudioClip> LoadFile(const std::string& path, int targetRate);
    // The same without the log line: on failure nullptr and the reason in `error` (no file
    // name), for callers that report failures their own way (file requests).
    static std::shared_ptr<AudioClip> LoadFile(const std::string& path, int targetRate, std::string& error);
    // A clip made by code. Samples are interleaved, in [-1, 1] (outside is clamped, NaN is 0).
    // nullptr with one log line on an empty buffer, a bad channel count or rate.
    static std::shared_ptr<AudioClip> FromSamples(const std::vector<float>& interleaved, int channels, int rate,
                                                  std::string name);

    const std::string& Name() const { return name_; }
    int Channels() const { return channels_; }
    int SampleRate() const { return rate_; }
    int64_t Frames() const { return frames_; }
    float Length() const { return static_cast<float>(static_cast<double>(frames_) / rate_); }
    // One sample in [-1, 1) (full scale reads 0.99997); 0 outside the clip.
    float Sample(int64_t frame, int channel) const;
    size_t MemoryBytes() const;

    // The raw interleaved store, for the mixer's inner loop.
    const int16_t* Pcm() const { return samples_.data(); }
    // A copy at another rate (nullptr with one log line if that fails). The mixer uses it for
    // clips made at a rate other than its own.
    std::shared_ptr<AudioClip> Resampled(int rate) const;

private:
    AudioClip(std::string name, int channels, int rate, std::vector<int16_t> samples);

    std::string name_;
    int channels_;
    int rate_;
    int64_t frames_;
    std::vector<int16_t> samples_;
};

}  // namespace platform::audio
