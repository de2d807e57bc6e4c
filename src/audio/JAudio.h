// JAudio: plays the chosen song twice and turns the first copy into numbers. The analysed
// copy starts first; the audible copy follows one pre-render delay later, so whatever the
// analysis finds lies that far in the future of what the player hears. Every beat interval
// of real time it folds the analysed copy's spectrum into 64 bands and raises Beat; for the
// Tuned rule it also reads the bands at fixed steps of the song (AnalyseHops).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <vector>

#include "core/SongPlayback.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSourceComponent.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"

namespace spectrail {

class JAudio : public platform::Behaviour, public SongPlayback {
public:
    static constexpr int SPECTRUM_SIZE = 512;

    float playDelay = 2.5f;
    platform::Ref<platform::audio::AudioSourceComponent> playerAudioSource;
    std::vector<float> samples = std::vector<float>(SPECTRUM_SIZE, 0.0f);
    std::vector<float> freqBand;
    std::vector<float> bandBuffer;
    std::vector<float> hightestFreque;
    std::vector<float> decreaseBuffer;
    std::vector<float> audioFreque;
    std::vector<float> audioBuffer;
    int SAMPLE_COUNT = 0;
    float beatDelay = 0.0f;
    bool useBuffer = false;
    bool realValue = false;
    platform::Ref<platform::audio::AudioSourceComponent> renderAudioSource;
    bool isActive = false;
    float beatCooldown = 0.0f;

    void Awake() override;
    void Update() override;

    void StartRenderSong(std::shared_ptr<platform::audio::AudioClip> audioClip, float _beatDelay, bool _useBuffer,
                         bool _realValue, bool _loob);
    void StopRenderSong();

    platform::audio::AudioSource* PlayerAudioSource() const override;
    float BeatDelay() const { return beatDelay; }
    void SetBeatDelay(float value) override { beatDelay = value; }
    float Progress() const override;

    // One analysis step on the spectrum now in `samples` (folding, smoothing, normalising)
    // and the array that Beat would carry. Exposed for tests and the benchmark.
    std::vector<float>& AnalyseSamples();

    // The analysed copy's raw bands at every hop of the song played since the last call, each
    // with the real time at which it played: steps fixed to the song rather than to the frames,
    // so the chart is the same on a 30, 60 or 144 Hz display and under the jitter of real
    // frames. One hop is the step the Tuned rule was tuned at: a 60 Hz frame.
    using HopStep = std::function<void(std::span<const float> bands, double time)>;
    void AnalyseHops(double now, const HopStep& step);
    static constexpr double HOP_SECONDS = 1.0 / 60.0;
    // A streamed song keeps half a second behind what the card has read; after a frame longer
    // than this (a stall) the older hops are skipped, as one step per frame would skip them.
    static constexpr double MAX_HOP_LAG = 0.25;
    // How far the clock may part from the played samples before the song's start is taken
    // again: more than a card's buffer of wobble (512 frames at 22.05 kHz is 23 ms), less than
    // a pause, a seek or a stalled card.
    static constexpr double MAX_CLOCK_SLIP = 0.05;

private:
    // The clip frame of the next hop to analyse. The first hop is one hop into the song: a
    // window that ends on the song's first sample holds nothing of it.
    static constexpr int64_t FIRST_HOP = -1;
    int64_t nextHop_ = FIRST_HOP;
    // The real time at which this pass of the song played its first sample, as latched.
    double songStart_ = 0.0;
    platform::Coroutine PlaySongDelayed();
    bool BeatCooldown();
    void GetSpectrumData();
    void MakeFrueqband();
    void BandBuffer();
    void AudioBand();
    void UpdateEvent();
    std::vector<float>& ChosenBands();
    static void SetUpSource(platform::audio::AudioSource& source, std::shared_ptr<platform::audio::AudioClip> clip,
                            bool loop, float volume);
};

}  // namespace spectrail
