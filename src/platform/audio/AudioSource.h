// AudioSource: one voice of the Mixer. It has a clip, volume, loop flag and an output bus, and
// plays from a start frame on the mixer's one sample clock: its position is always the mixer's
// rendered frame count minus that start, so voices never drift apart. Made by Mixer; used from
// the main thread while the audio thread mixes it. A streamed clip gets a ClipStream of its own
// per source: each copy of a song its own decoder position. Leaves out pitch and panning.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/ClipStream.h"

namespace platform::audio {

// Silent: advances and can be analysed, never heard.
enum class Bus { Master, Silent };

class Mixer;

class AudioSource {
public:
    ~AudioSource();
    AudioSource(const AudioSource&) = delete;
    AudioSource& operator=(const AudioSource&) = delete;

    // Setting a clip stops the source. A clip at a rate other than its bus's (the card's for
    // Master, the mixer's clip rate for Silent) is converted once, here (or its heard copy taken),
    // and Clip() then returns that copy.
    void SetClip(std::shared_ptr<AudioClip> clip);
    std::shared_ptr<AudioClip> Clip() const { return clip_; }
    // Clamped to [0, 1]; NaN is 0.
    void SetVolume(float v);
    float Volume() const { return volume_; }
    // Turning looping off lets the current pass finish; turning it on after the end does not restart.
    void SetLoop(bool loop);
    bool Loop() const { return loop_; }
    // Moving to a bus of another rate takes the clip's copy at that rate, which stops the source.
    void SetBus(Bus bus);
    Bus GetBus() const { return bus_; }

    // Starts (or restarts) at the mixer's schedule frame, so sources started in one game frame
    // share one reference point. A start already past begins that far into the clip.
    void Play();
    // Starts llround(seconds * rate) frames after the schedule frame; negative or NaN is 0.
    void PlayDelayed(double seconds);
    void PlayScheduled(int64_t dspFrame);
    void Stop();
    // True from Play until Stop or the end of a non-looping clip, also while waiting to start.
    bool IsPlaying() const;
    // True once a non-looping source has played to its clip's end (PlayableFrames), until the
    // next Play or Stop: the song is over, also when its file stopped reading early.
    bool Ended() const;
    // Frames into the clip; 0 before the start and when not playing; wraps when looping.
    int64_t TimeSamples() const;
    float Time() const;

    // Magnitudes of the last 1024 samples of channel 0 before the play position, times the
    // volume (zeros before the start and when not playing), normalised as SpectrumAnalyzer
    // documents. Writes out[0..count); bins past 511 read 0. Main thread only.
    void GetSpectrumData(float* out, int count = 512);
    // The same for the 1024 samples before clip frame `clipFrame` of the pass now playing, so a
    // caller can analyse the steps between two of its frames. Zeros before frame 0, past the end
    // of a clip that does not loop, and when the source is stopped. Main thread only.
    void GetSpectrumDataAt(float* out, int count, int64_t clipFrame);

private:
    friend class Mixer;
    explicit AudioSource(Mixer& mixer);

    // Called by the mixer with its lock held.
    void MixInto(float* out, int frames, int64_t dspFrame, int outChannels) const;
    void MixSpan(float* out, int outChannels, int64_t clipFrame, int frames) const;
    void MixPcm(float* out, int outChannels, const int16_t* in, int frames) const;
    void CopyChannel0(float* window, int64_t clipFrame, int frames, float gain) const;
    int64_t EndFrame() const { return clip_->PlayableFrames(); }
    void Detach() { mixer_ = nullptr; }

    int64_t Dsp() const;
    // Clip frames played since the start at mixer frame `dspFrame` (negative before it): the
    // mixer's frames, scaled to the clip's rate when a silent copy keeps another.
    int64_t Elapsed(int64_t dspFrame) const;
    // The mixer frames in which `clipFrames` of the clip play.
    int64_t MixerFrames(int64_t clipFrames) const;
    bool PlayingAt(int64_t dspFrame) const;
    int64_t PositionAt(int64_t dspFrame) const;
    void StartAt(int64_t dspFrame);
    void ComputeEndingAt(float* out, int count, int64_t elapsed);
    void FillWindowEndingAt(float* window, int64_t elapsed) const;

    Mixer* mixer_;
    std::shared_ptr<AudioClip> clip_;
    // Set with the clip when it streams. The two scratch buffers belong to the mixing thread
    // and to the main thread's spectrum reads.
    std::unique_ptr<ClipStream> stream_;
    mutable std::vector<int16_t> mixScratch_;
    mutable std::vector<int16_t> windowScratch_;
    float volume_ = 1.0f;
    bool loop_ = false;
    Bus bus_ = Bus::Master;
    // Written on the main thread under the mixer's lock, read by the mixer under it, and read
    // without it on the main thread, which is the only writer.
    bool playing_ = false;
    int64_t startFrame_ = 0;
    // Main thread only: the last spectrum worked out and what its window was made of (frames
    // since the start, the clip, its end, gain and loop), so the analyser's frame and a chart
    // step ending at the same frame share one transform. Sized once, with the source.
    struct SpectrumKey {
        int64_t elapsed = -1;
        uint64_t clip = 0;
        int64_t end = 0;
        float volume = 0.0f;
        bool loop = false;
        bool operator==(const SpectrumKey&) const = default;
    };
    std::vector<float> lastSpectrum_;
    SpectrumKey lastSpectrumKey_;
    uint64_t clipSerial_ = 0;  // counts SetClip calls: a new clip never matches an old key
};

}  // namespace platform::audio
