#include "audio/JAudio.h"

#include <algorithm>
#include <cmath>

#include "core/GameEvents.h"
#include "core/GameSettings.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Object.h"

namespace spectrail {

namespace {
constexpr int BAND_COUNT = 64;
// Bands whose running highest is still 0 have nothing to be measured against; they read 0
// rather than the NaN or infinity that the division would give.
float SafeRatio(float value, float highest) { return highest > 0.0f ? value / highest : 0.0f; }
}  // namespace

void JAudio::Awake() {
    SAMPLE_COUNT = BAND_COUNT;
    freqBand.assign(SAMPLE_COUNT, 0.0f);
    bandBuffer.assign(SAMPLE_COUNT, 0.0f);
    hightestFreque.assign(SAMPLE_COUNT, 0.0f);
    decreaseBuffer.assign(SAMPLE_COUNT, 0.0f);
    audioFreque.assign(SAMPLE_COUNT, 0.0f);
    audioBuffer.assign(SAMPLE_COUNT, 0.0f);
    renderAudioSource = GetObject().GetComponent<platform::audio::AudioSourceComponent>();
}

void JAudio::SetUpSource(platform::audio::AudioSource& source, std::shared_ptr<platform::audio::AudioClip> clip,
                         bool loop, float volume) {
    source.SetVolume(volume);
    source.SetLoop(loop);
    source.SetClip(std::move(clip));
}

void JAudio::StartRenderSong(std::shared_ptr<platform::audio::AudioClip> audioClip, float _beatDelay, bool _useBuffer,
                             bool _realValue, bool _loob) {
    useBuffer = _useBuffer;
    beatDelay = _beatDelay;
    realValue = _realValue;
    nextHop_ = FIRST_HOP;
    // The player hears the song at their music volume; the analysed copy always plays at full
    // volume, so its spectrum, and the chart made from it, never depend on how loud that is.
    GameSettings* settings = GameSettings::Instance();
    const float musicVolume = settings ? settings->Player().MusicVolume() : 1.0f;
    if (renderAudioSource) SetUpSource(renderAudioSource->Source(), audioClip, _loob, 1.0f);
    if (playerAudioSource) SetUpSource(playerAudioSource->Source(), audioClip, _loob, musicVolume);
    StartCoroutine(PlaySongDelayed());
}

platform::Coroutine JAudio::PlaySongDelayed() {
    co_await platform::WaitForSeconds{playDelay};
    // Without a settings object there is no difficulty to ask; the construction default of
    // every difficulty (1 s) keeps the two copies apart instead of crashing the game.
    float preRender = 1.0f;
    if (GameSettings* settings = GameSettings::Instance()) {
        preRender = settings->GetPreRederSettings();
    } else {
        platform::Log::Write("No game settings: using a pre-render delay of 1 s");
    }
    if (renderAudioSource) renderAudioSource->Source().Play();
    if (playerAudioSource) playerAudioSource->Source().PlayDelayed(preRender);
    isActive = true;
}

void JAudio::StopRenderSong() {
    isActive = false;
    if (renderAudioSource) renderAudioSource->Source().Stop();
    if (playerAudioSource) playerAudioSource->Source().Stop();
}

platform::audio::AudioSource* JAudio::PlayerAudioSource() const {
    return playerAudioSource ? &playerAudioSource->Source() : nullptr;
}

float JAudio::Progress() const {
    if (!isActive || !playerAudioSource) return 0.0f;
    const auto& source = playerAudioSource->Source();
    const auto clip = source.Clip();
    if (!clip || clip->Length() <= 0.0f) return 0.0f;
    return source.Time() / clip->Length();
}

void JAudio::Update() {
    if (!isActive) return;
    if (!BeatCooldown()) return;
    GetSpectrumData();
    AnalyseSamples();
    UpdateEvent();
}

bool JAudio::BeatCooldown() {
    const float now = GetEngine().GetTime().RealtimeSinceStartup();
    if (!(now > beatCooldown)) return false;
    beatCooldown = now + beatDelay;
    return true;
}

void JAudio::GetSpectrumData() {
    if (renderAudioSource) renderAudioSource->Source().GetSpectrumData(samples.data(), SPECTRUM_SIZE);
}

std::vector<float>& JAudio::AnalyseSamples() {
    MakeFrueqband();
    if (useBuffer) BandBuffer();
    if (!realValue) AudioBand();
    return ChosenBands();
}

// The bins are taken in order with no gap: 16 bands of 1 bin, 16 of 2, 8 of 4, 8 of 6, 8 of
// 16 and 8 of 32, which spends all 512. Each bin is weighted by its index plus one and the sum
// divided by the count of bins consumed so far, which lifts the treble against the bass.
// Each band still adds its bins one after another from the first, so its sum is the same to
// the bit as a plain loop's (the charts depend on it); only the bands of one width run side by
// side, so the additions of one band no longer wait for those of the band before it.
void JAudio::MakeFrueqband() {
    struct Group {
        int firstBand, bands, width;
    };
    static constexpr Group GROUPS[] = {{0, 16, 1}, {16, 16, 2}, {32, 8, 4}, {40, 8, 6}, {48, 8, 16}, {56, 8, 32}};
    constexpr int MAX_BANDS = 16;
    float weighted[SPECTRUM_SIZE];
    for (int k = 0; k < SPECTRUM_SIZE; ++k) weighted[k] = samples[k] * static_cast<float>(k + 1);
    int consumed = 0;
    for (const Group& g : GROUPS) {
        const int bands = std::min(g.bands, SAMPLE_COUNT - g.firstBand);
        if (bands <= 0) break;
        float sums[MAX_BANDS] = {};
        for (int i = 0; i < g.width; ++i) {
            for (int b = 0; b < bands; ++b) sums[b] += weighted[consumed + b * g.width + i];
        }
        for (int b = 0; b < bands; ++b) {
            consumed += g.width;
            freqBand[g.firstBand + b] = 80.0f * sums[b] / static_cast<float>(consumed);
        }
    }
    // Past the 64 bands every bin is spent: a band beyond them reads nothing.
    for (int band = BAND_COUNT; band < SAMPLE_COUNT; ++band) freqBand[band] = 0.0f;
}

// Peak hold with an accelerating fall: a rise is followed at once, a fall starts at 0.005 per
// step and grows by 20 % each step until the raw value catches up again.
void JAudio::BandBuffer() {
    for (int i = 0; i < SAMPLE_COUNT; ++i) {
        if (freqBand[i] > bandBuffer[i]) {
            bandBuffer[i] = freqBand[i];
            decreaseBuffer[i] = 0.005f;
        }
        if (freqBand[i] < bandBuffer[i]) {
            bandBuffer[i] -= decreaseBuffer[i];
            decreaseBuffer[i] *= 1.2f;
        }
    }
}

void JAudio::AudioBand() {
    for (int i = 0; i < SAMPLE_COUNT; ++i) {
        if (freqBand[i] > hightestFreque[i]) hightestFreque[i] = freqBand[i];
        audioFreque[i] = SafeRatio(freqBand[i], hightestFreque[i]);
        audioBuffer[i] = SafeRatio(bandBuffer[i], hightestFreque[i]);
    }
}

std::vector<float>& JAudio::ChosenBands() {
    if (realValue) return useBuffer ? bandBuffer : freqBand;
    return useBuffer ? audioBuffer : audioFreque;
}

void JAudio::AnalyseHops(double now, const HopStep& step) {
    if (!renderAudioSource) return;
    platform::audio::AudioSource& source = renderAudioSource->Source();
    const auto clip = source.Clip();
    if (!clip || !source.IsPlaying()) return;
    const int rate = clip->SampleRate();
    const int64_t hop = std::max<int64_t>(1, static_cast<int64_t>(std::llround(HOP_SECONDS * rate)));
    const int64_t played = source.TimeSamples();
    const bool newPass = nextHop_ == FIRST_HOP || nextHop_ > played + hop;  // a first pass, or the next of a loop
    if (newPass) nextHop_ = hop;
    nextHop_ = std::max<int64_t>(nextHop_, played - static_cast<int64_t>(std::llround(MAX_HOP_LAG * rate)));
    if (nextHop_ > played) return;
    // A card moves the played position a whole buffer at a time, so `now - played` wobbles by up
    // to a buffer from frame to frame. The hops keep the song's own spacing from one latched
    // start instead, so the Tuned rule measures the same gaps as on the manual clock.
    const double songStart = now - static_cast<double>(played) / rate;
    if (newPass || std::fabs(songStart - songStart_) > MAX_CLOCK_SLIP) songStart_ = songStart;
    for (; nextHop_ <= played; nextHop_ += hop) {
        source.GetSpectrumDataAt(samples.data(), SPECTRUM_SIZE, nextHop_);
        MakeFrueqband();
        step(freqBand, songStart_ + static_cast<double>(nextHop_) / rate);
    }
}

void JAudio::UpdateEvent() { GameEvents::Beat(std::span<float>(ChosenBands())); }

}  // namespace spectrail
