// AudioClip: a sound at the mixer's rate. Short ones are decoded whole at load and kept as
// interleaved 16-bit samples (a 4-minute stereo song would take about 40 MiB); a long MP3 song
// streams instead: the clip keeps its file, format and exact length, and each source that plays
// it decodes its own copy as it plays (ClipStream). Immutable once made but for the note of a
// stream that stopped reading, so any number of sources and threads may share one. Depends on
// the MP3 and WAV decoders and the resampler; leaves out more than two channels.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace platform::audio {

class StreamPrefetch;

class AudioClip {
public:
    // 16-bit sample = round(x * 32768), clipped to [-32768, 32767]: the convention of the MP3
    // decoder and the resampler, so every path stores the same value for the same sound.
    static constexpr float PCM_SCALE = 32768.0f;
    static constexpr int MIN_RATE = 8000;
    static constexpr int MAX_RATE = 384000;
    static bool IsSupportedRate(int rate) { return rate >= MIN_RATE && rate <= MAX_RATE; }
    // MP3 songs longer than this stream from their file; shorter sounds (cues, short songs) load
    // whole. Two minutes: a whole clip then never holds more than about 20 MiB.
    static constexpr double STREAM_AFTER_SECONDS = 120.0;
    // When the first copy of a streamed song starts decoding: when it plays, or at once, while
    // the load measures the file, for a caller whose reads wait for the decoding (the headless
    // commands); the first stream that waits for its reads takes that decoding over.
    enum class FirstCopy { WhenPlayed, DecodedNow };

    // Decodes an MP3 (VBR, ID3, gapless, exact length) or a WAV (PCM 16-bit or float 32-bit),
    // any rate, mono or stereo, resampled once to `targetRate`. An MP3 longer than
    // `streamAfterSeconds` is only opened and measured here, and streams when played. On any
    // failure writes one log line naming the file and the reason, and returns nullptr.
    static std::shared_ptr<AudioClip> LoadFile(const std::string& path, int targetRate,
                                               double streamAfterSeconds = STREAM_AFTER_SECONDS,
                                               FirstCopy firstCopy = FirstCopy::WhenPlayed);
    // The same without the log line: on failure nullptr and the reason in `error` (no file
    // name), for callers that report failures their own way (file requests).
    static std::shared_ptr<AudioClip> LoadFile(const std::string& path, int targetRate, std::string& error,
                                               double streamAfterSeconds = STREAM_AFTER_SECONDS,
                                               FirstCopy firstCopy = FirstCopy::WhenPlayed);
    // The same load at `rate` (the mixer's clip rate, analysed) and, when `heardRate` differs
    // (a card at another rate), a second copy decoded from the file at `heardRate`, which
    // CopyAt(heardRate) then returns: each copy resampled once from the song's own rate, never
    // one from the other. Both stream, or both load whole. A heard copy that fails to load is
    // logged and left to CopyAt. nullptr with the reason in `error` when the clip fails.
    static std::shared_ptr<AudioClip> LoadWithHeardCopy(const std::string& path, int rate, int heardRate,
                                                        std::string& error,
                                                        double streamAfterSeconds = STREAM_AFTER_SECONDS,
                                                        FirstCopy firstCopy = FirstCopy::WhenPlayed);
    // A clip made by code. Samples are interleaved, in [-1, 1] (outside is clamped, NaN is 0).
    // nullptr with one log line on an empty buffer, a bad channel count or rate.
    static std::shared_ptr<AudioClip> FromSamples(const std::vector<float>& interleaved, int channels, int rate,
                                                  std::string name);

    ~AudioClip();
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    const std::string& Name() const { return name_; }
    int Channels() const { return channels_; }
    int SampleRate() const { return rate_; }
    int64_t Frames() const { return frames_; }
    // Where the sound ends for whoever plays it: all of it, or, for a streamed song whose file
    // stopped reading (cut short, gone), the frame where it stopped.
    int64_t PlayableFrames() const { return playable_.load(std::memory_order_acquire); }
    // Seconds up to PlayableFrames(): the end that the game waits for.
    float Length() const { return static_cast<float>(static_cast<double>(PlayableFrames()) / rate_); }
    // One sample in [-1, 1) (full scale reads 0.99997); 0 outside the clip and for a streamed clip,
    // which holds no samples.
    float Sample(int64_t frame, int channel) const;
    size_t MemoryBytes() const;

    // True when the clip streams from Path() instead of holding its samples.
    bool Streams() const { return !path_.empty(); }
    const std::string& Path() const { return path_; }
    // A stream of this clip found nothing more to read at `frame`: the clip ends there for every
    // copy, and the first such note writes one log line with `reason`. Any thread.
    void StreamEndedEarly(int64_t frame, const std::string& reason) const;
    // The decoding begun at the load (FirstCopy::DecodedNow), for the first stream to take; then
    // nullptr. Any thread.
    std::unique_ptr<StreamPrefetch> TakePrefetch() const;

    // The raw interleaved store, for the mixer's inner loop; nullptr for a streamed clip.
    const int16_t* Pcm() const { return Streams() ? nullptr : samples_.data(); }
    // A copy at another rate (nullptr with one log line if that fails). The mixer uses it for
    // clips made at a rate other than its own.
    std::shared_ptr<AudioClip> Resampled(int rate) const;
    // This sound at `rate` for a source that plays it there: the heard copy loaded with it when it
    // has that rate, else a copy resampled now and kept for the next caller. nullptr with one log
    // line if that fails. Main thread (the cache has its own lock all the same).
    std::shared_ptr<AudioClip> CopyAt(int rate) const;

private:
    AudioClip(std::string name, int channels, int rate, std::vector<int16_t> samples);
    AudioClip(std::string name, std::string path, int channels, int rate, int64_t frames);
    static std::shared_ptr<AudioClip> OpenStreamed(const std::string& path, int targetRate, double streamAfterSeconds,
                                                   FirstCopy firstCopy, std::string& error);

    std::string name_;
    std::string path_;  // set only when the clip streams
    int channels_;
    int rate_;
    int64_t frames_;
    std::vector<int16_t> samples_;
    mutable std::atomic<int64_t> playable_;
    // The same sound at the rate it is heard at, when that is not this one's (see CopyAt).
    mutable std::mutex copyMutex_;
    mutable std::shared_ptr<AudioClip> copy_;  // guarded by copyMutex_
    mutable std::mutex prefetchMutex_;
    mutable std::unique_ptr<StreamPrefetch> prefetch_;  // guarded by prefetchMutex_
};

}  // namespace platform::audio
