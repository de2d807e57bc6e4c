// Mixer: renders every source on one sample clock (the count of frames rendered so far) and
// owns the voices, the one-shot cues and the spectrum buffers. Render runs on whichever thread
// the device pulls from; main-thread changes to sources take its lock only for a few stores.
// Depends on AudioSource and SpectrumAnalyzer; leaves out effects and buses beyond two.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/audio/AudioSource.h"

namespace platform::audio {

class SpectrumAnalyzer;

class Mixer {
public:
    // A rate outside 8000..384000 Hz or a channel count other than 1 or 2 is logged and
    // replaced by 44100 Hz stereo.
    explicit Mixer(int sampleRate = 44100, int channels = 2);
    ~Mixer();
    Mixer(const Mixer&) = delete;
    Mixer& operator=(const Mixer&) = delete;

    // The rate the mixer renders at and the card plays: the rate it was made with until a sound
    // card that plays at another rate opens and the mixer follows it (FollowDeviceRate).
    int SampleRate() const { return rate_; }
    // The rate songs are loaded and analysed at: the rate the mixer was made with, whatever the
    // card. A source on the Silent bus keeps its clip at this rate, so a song's analysed copy, its
    // spectrum and the chart made from it are the same on every card and headless.
    int ClipRate() const { return clipRate_; }
    // The rate a source on `bus` plays its clip at: heard sources at the card's, silent ones at
    // the clip rate.
    int RateFor(Bus bus) const { return bus == Bus::Master ? rate_ : clipRate_; }
    // Set by the device that opens, before any source is made: the card plays at `rate`, and
    // the mixer renders there so that nothing converts rates behind it. A rate outside
    // 8000..384000 Hz is logged and ignored.
    void FollowDeviceRate(int rate);
    int Channels() const { return channels_; }
    // Seconds from a sample being rendered to it leaving the speaker: the device's buffer plus
    // what its driver queues behind it. The device that opens sets it; 0 for the null device.
    double OutputLatency() const { return outputLatency_; }
    void SetOutputLatency(double seconds) { outputLatency_ = seconds > 0.0 ? seconds : 0.0; }

    // How streamed clips decode. OnRead: each read decodes what it needs on the reading thread.
    // AheadWaited: a worker per stream decodes ahead and a read waits for the frames it needs, so
    // the game's frames and the decoding run side by side and every machine gets the same samples
    // (the headless commands). Ahead: a real sound card pulls the samples; a worker decodes ahead
    // and the card's callback never waits for a file (what is not decoded yet is silence).
    using StreamDecoding = ClipStream::Decoding;
    StreamDecoding GetStreamDecoding() const { return streamDecoding_; }
    void SetStreamDecoding(StreamDecoding decoding) { streamDecoding_ = decoding; }
    // True on a sound card (Ahead). The device that opens sets it.
    bool DecodesAhead() const { return streamDecoding_ == StreamDecoding::Ahead; }
    void SetDecodesAhead(bool ahead) { streamDecoding_ = ahead ? StreamDecoding::Ahead : StreamDecoding::OnRead; }
    // MP3 songs longer than this stream from their file when loaded for this mixer.
    double StreamAfterSeconds() const { return streamAfterSeconds_; }
    void SetStreamAfterSeconds(double seconds) { streamAfterSeconds_ = seconds > 0.0 ? seconds : 0.0; }

    std::shared_ptr<AudioSource> CreateSource();
    // A cue played once on a temporary source; the caller may change it right after. With no
    // clip the source is returned stopped (one log line). Finished cues are released at the
    // next BeginFrame or PlayOneShot.
    std::shared_ptr<AudioSource> PlayOneShot(std::shared_ptr<AudioClip> clip, float volume = 1.0f);
    size_t ActiveOneShots() const;

    // Frames rendered so far: the one sample clock of every source.
    int64_t DspFrame() const { return dspFrame_.load(std::memory_order_acquire); }
    // Latches the frame that Play() refers to, once per game frame, so that two sources
    // started in one game frame are exactly their delay apart even if the audio thread rendered
    // in between. Until the first call it is 0.
    void BeginFrame();
    int64_t ScheduleFrame() const { return scheduleFrame_; }

    // Mixes every Master-bus source into `out` (interleaved, `frames` frames, clamped to [-1, 1])
    // and advances all sources by `frames`. A null `out` only advances (the null device).
    // While paused it writes silence and advances nothing.
    void Render(float* out, int frames);

    // Freezes the sample clock: every source, both copies of a song and the cues alike, stops at
    // the same frame and goes on from it, so their distances hold across a pause. Any thread.
    void SetPaused(bool paused) { paused_.store(paused, std::memory_order_release); }
    bool IsPaused() const { return paused_.load(std::memory_order_acquire); }

private:
    friend class AudioSource;
    std::unique_lock<std::mutex> Lock() { return std::unique_lock(mutex_); }
    void Unregister(AudioSource* source);
    SpectrumAnalyzer& Analyzer() { return *analyzer_; }
    void ReleaseFinishedOneShots();
    std::shared_ptr<AudioSource> ReusableOneShot();

    int rate_;
    int clipRate_;
    int channels_;
    double outputLatency_ = 0.0;
    StreamDecoding streamDecoding_ = StreamDecoding::OnRead;
    double streamAfterSeconds_ = AudioClip::STREAM_AFTER_SECONDS;
    std::atomic<int64_t> dspFrame_{0};
    std::atomic<bool> paused_{false};
    int64_t scheduleFrame_ = 0;
    std::mutex mutex_;
    std::vector<AudioSource*> sources_;  // guarded by mutex_
    std::vector<std::shared_ptr<AudioSource>> oneShots_;
    // Finished one-shot voices kept for the next cues (at most MAX_SPARE_ONE_SHOTS).
    std::vector<std::shared_ptr<AudioSource>> spareOneShots_;
    static constexpr size_t MAX_SPARE_ONE_SHOTS = 32;
    std::unique_ptr<SpectrumAnalyzer> analyzer_;
};

}  // namespace platform::audio
