// JAudio: plays the chosen song twice and turns the first copy into numbers. The analysed
// copy starts first; the audible copy follows one pre-render delay later, so whatever the
// analysis finds lies that far in the future of what the player hears. Every beat interval
// of real time it folds the analysed copy's spectrum into 64 bands and raises Beat.
#pragma once

#include <memory>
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

private:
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
