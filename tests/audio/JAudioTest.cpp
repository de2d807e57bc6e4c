// The analyser's arithmetic: band folding, the smoothing fall, normalisation, and the beat
// interval; then the real thing on a decoded tone.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

#include "audio/JAudio.h"
#include "core/GameEvents.h"
#include "core/GameSettings.h"
#include "core/PlayerSettings.h"
#include "platform/audio/AudioSourceComponent.h"
#include "platform/audio/Mixer.h"
#include "platform/storage/TempFolder.h"
#include "support/EngineFixture.h"
#include "support/HostFixture.h"

using namespace spectrail;

namespace {

struct JAudioTest : spectrail::testing::EngineFixture {
    JAudio& analyser = Make<JAudio>("JAudio");
};

}  // namespace

// One lit bin at a time: it lands in exactly one band, weighted by its index plus one and
// divided by the count of bins consumed up to the end of that band, times 80.
TEST_F(JAudioTest, FoldsEachBinIntoItsBandWithTheRunningDivisor) {
    const struct {
        int bin, band;
        float value;
    } cases[] = {
        {0, 0, 80.0f},
        {15, 15, 80.0f},
        {16, 16, 80.0f * 17 / 18},
        {47, 31, 80.0f},
        {48, 32, 80.0f * 49 / 52},
        {79, 39, 80.0f},
        {80, 40, 80.0f * 81 / 86},
        {85, 40, 80.0f * 86 / 86},
        {86, 41, 80.0f * 87 / 92},
        {127, 47, 80.0f},
        {128, 48, 80.0f * 129 / 144},
        {256, 56, 80.0f * 257 / 288},
        {511, 63, 80.0f},
    };
    analyser.useBuffer = false;
    analyser.realValue = true;
    for (const auto& c : cases) {
        std::fill(analyser.samples.begin(), analyser.samples.end(), 0.0f);
        analyser.samples[c.bin] = 1.0f;
        const std::vector<float>& bands = analyser.AnalyseSamples();
        for (int j = 0; j < 64; ++j) {
            EXPECT_FLOAT_EQ(bands[j], j == c.band ? c.value : 0.0f) << "bin " << c.bin << " band " << j;
        }
    }
}

// The charts are tuned to these sums to the last bit: each band must add its weighted bins one
// after another from the first, as a plain loop does, whatever order the bands are worked in.
TEST_F(JAudioTest, BandSumsAreThoseOfAddingEachBandsBinsInOrder) {
    std::mt19937 random(7);
    std::uniform_real_distribution<float> magnitude(0.0f, 1.0f);
    analyser.useBuffer = false;
    analyser.realValue = true;
    for (int round = 0; round < 20; ++round) {
        for (float& s : analyser.samples) s = magnitude(random) * magnitude(random) * magnitude(random);
        const std::vector<float> bands = analyser.AnalyseSamples();
        int first = 0;
        for (int band = 0; band < 64; ++band) {
            const int width = band < 16 ? 1 : band < 32 ? 2 : band < 40 ? 4 : band < 48 ? 6 : band < 56 ? 16 : 32;
            float sum = 0.0f;
            for (int k = first; k < first + width; ++k) sum += analyser.samples[k] * static_cast<float>(k + 1);
            first += width;
            ASSERT_EQ(bands[band], 80.0f * sum / static_cast<float>(first)) << "round " << round << " band " << band;
        }
    }
}

TEST_F(JAudioTest, SmoothedBandFallsBySteppedAmountsAndHoldsOnEqual) {
    analyser.useBuffer = true;
    analyser.realValue = true;
    analyser.samples[0] = 0.01f;  // band 0 = 0.8
    analyser.AnalyseSamples();
    EXPECT_FLOAT_EQ(analyser.bandBuffer[0], 0.8f);
    analyser.samples[0] = 0.0f;
    const float expected[] = {0.8f - 0.005f, 0.8f - 0.005f - 0.006f, 0.8f - 0.005f - 0.006f - 0.0072f};
    for (float e : expected) {
        analyser.AnalyseSamples();
        EXPECT_NEAR(analyser.bandBuffer[0], e, 1e-6f);
    }
    // Raw equal to smoothed: left alone, and the fall step in force is kept.
    analyser.samples[0] = 0.01f;
    analyser.AnalyseSamples();  // rise back to 0.8
    analyser.decreaseBuffer[0] = 0.0072f;
    analyser.AnalyseSamples();  // the same raw value again
    EXPECT_FLOAT_EQ(analyser.bandBuffer[0], 0.8f);
    EXPECT_FLOAT_EQ(analyser.decreaseBuffer[0], 0.0072f);
}

TEST_F(JAudioTest, NormalisedModesDivideByTheRunningHighestAndZeroStaysZero) {
    analyser.useBuffer = true;
    analyser.realValue = false;
    analyser.samples[1] = 0.02f;  // band 1 = 80 * 0.02 * 2 / 2 = 1.6
    analyser.AnalyseSamples();
    EXPECT_FLOAT_EQ(analyser.hightestFreque[1], 1.6f);
    analyser.samples[1] = 0.01f;
    const std::vector<float>& bands = analyser.AnalyseSamples();
    EXPECT_EQ(&bands, &analyser.audioBuffer);
    EXPECT_FLOAT_EQ(analyser.audioFreque[1], 0.5f);
    EXPECT_FLOAT_EQ(analyser.audioBuffer[1], (1.6f - 0.005f) / 1.6f);
    EXPECT_EQ(analyser.audioFreque[5], 0.0f);  // never lit: 0, not NaN
}

TEST_F(JAudioTest, ChoosesTheArrayByTheTwoFlags) {
    const struct {
        bool realValue, useBuffer;
        std::vector<float> JAudio::*array;
    } cases[] = {{true, true, &JAudio::bandBuffer},
                 {true, false, &JAudio::freqBand},
                 {false, true, &JAudio::audioBuffer},
                 {false, false, &JAudio::audioFreque}};
    for (const auto& c : cases) {
        analyser.realValue = c.realValue;
        analyser.useBuffer = c.useBuffer;
        EXPECT_EQ(&analyser.AnalyseSamples(), &(analyser.*c.array));
    }
}

// A card takes the analysed copy a whole buffer at a time while the clock runs smoothly, so
// the played position lags the clock by anything up to a buffer. The hops still keep the song's
// own spacing, one start for the whole pass: a start within a buffer of the card's, and after
// a stalled second the start taken again, a second later.
TEST_F(JAudioTest, HopTimesKeepTheSongsSpacingWhileTheCardPlaysInBuffers) {
    constexpr int RATE = 44100;
    constexpr int BUFFER = 256;
    platform::audio::Mixer mixer(RATE, 2);
    platform::Object& o = engine.CreateObject("JAudio");
    o.AddComponent<platform::audio::AudioSourceComponent>(mixer.CreateSource());
    JAudio& hops = o.AddComponent<JAudio>();
    std::vector<float> tone(static_cast<size_t>(RATE) * 6);
    for (size_t i = 0; i < tone.size(); ++i) tone[i] = 0.5f * std::sin(0.05f * static_cast<float>(i));
    platform::audio::AudioSource& source = hops.renderAudioSource->Source();
    source.SetClip(platform::audio::AudioClip::FromSamples(tone, 1, RATE, "tone"));
    mixer.BeginFrame();
    source.Play();

    struct Step {
        double time;
        int64_t frame;
    };
    std::vector<Step> steps;
    const int64_t hop = std::llround(JAudio::HOP_SECONDS * RATE);
    int64_t rendered = 0;
    int frame = 0;
    double cardStart = 0.3;  // the real time at which the card began the song
    auto play = [&](int frames, bool cardRuns) {
        for (int f = 0; f < frames; ++f, ++frame) {
            // Frames at an odd pace against the card's buffers, so the lag walks across a buffer.
            const double now = 0.3 + 0.0013 + frame / 61.7;
            while (cardRuns && cardStart + static_cast<double>(rendered + BUFFER) / RATE <= now) {
                mixer.Render(nullptr, BUFFER);
                rendered += BUFFER;
            }
            if (!cardRuns) cardStart = now - static_cast<double>(rendered) / RATE;
            hops.AnalyseHops(now, [&](std::span<const float>, double time) {
                steps.push_back({time, static_cast<int64_t>(steps.size() + 1) * hop});
            });
        }
    };
    auto expectOneStart = [&](size_t from, size_t to, double card) {
        const double start = steps[from].time - static_cast<double>(steps[from].frame) / RATE;
        EXPECT_GE(start, card - 1e-9);
        EXPECT_LE(start, card + static_cast<double>(BUFFER) / RATE);
        for (size_t i = from; i < to; ++i)
            ASSERT_NEAR(steps[i].time - static_cast<double>(steps[i].frame) / RATE, start, 1e-9) << "hop " << i;
    };
    play(120, true);
    const size_t beforeStall = steps.size();
    ASSERT_GT(beforeStall, 100u);
    expectOneStart(0, beforeStall, cardStart);
    play(60, false);  // the card stalls for about a second: no samples, no hops
    ASSERT_EQ(steps.size(), beforeStall);
    const double stalledStart = cardStart;
    play(120, true);
    ASSERT_GT(steps.size(), beforeStall + 100);
    expectOneStart(beforeStall, steps.size(), stalledStart);
}

namespace {
struct JAudioPlaybackTest : spectrail::testing::HostFixture {};
}  // namespace

TEST_F(JAudioPlaybackTest, ProgressIsZeroUntilTheAudibleCopyPlaysAndAfterStop) {
    Make<GameSettings>("GameSettings");  // pre-render delay 1 s
    auto& mixer = host.GetMixer();
    platform::Object& o = engine.CreateObject("JAudio");
    o.AddComponent<platform::audio::AudioSourceComponent>(mixer.CreateSource());
    JAudio& analyser = o.AddComponent<JAudio>();
    analyser.playerAudioSource =
        &engine.CreateObject("player").AddComponent<platform::audio::AudioSourceComponent>(mixer.CreateSource());
    std::vector<float> tone(static_cast<size_t>(mixer.SampleRate()) * 20);
    for (size_t i = 0; i < tone.size(); ++i) tone[i] = 0.5f * std::sin(0.1f * static_cast<float>(i));
    analyser.StartRenderSong(platform::audio::AudioClip::FromSamples(tone, 1, mixer.SampleRate(), "tone"), 0.05f, true,
                             true, false);
    Frames(150);  // still in the 2.5 s play delay: no spectrum taken yet
    EXPECT_FALSE(analyser.isActive);
    EXPECT_EQ(analyser.Progress(), 0.0f);
    EXPECT_EQ(analyser.samples[10], 0.0f);
    Frames(60);  // playing, but the audible copy waits its pre-render second
    EXPECT_TRUE(analyser.isActive);
    EXPECT_EQ(analyser.Progress(), 0.0f);
    EXPECT_GT(*std::max_element(analyser.samples.begin(), analyser.samples.end()), 0.0f);
    Frames(300);
    EXPECT_GT(analyser.Progress(), 0.2f);
    analyser.StopRenderSong();
    EXPECT_EQ(analyser.Progress(), 0.0f);
}

// The player's music volume is the audible copy's alone: two analysers on the same song, one
// started at full music volume and one at a fifth of it, take the very same bands frame by
// frame from their analysed copies, which both play at full volume.
TEST_F(JAudioPlaybackTest, TheMusicVolumeReachesTheAudibleCopyAndNeverTheAnalysedBands) {
    TempFolder folder;
    GameSettings& settings = Make<GameSettings>("GameSettings");
    settings.Player().Load(folder.Path() + PlayerSettings::FILE_NAME);
    auto& mixer = host.GetMixer();
    std::vector<float> song(static_cast<size_t>(mixer.SampleRate()) * 10);
    for (size_t i = 0; i < song.size(); ++i) {
        const float t = static_cast<float>(i);
        song[i] = 0.4f * std::sin(0.03f * t) + (i % 11025 < 400 ? 0.5f * std::sin(1.3f * t) : 0.0f);
    }
    const auto clip = platform::audio::AudioClip::FromSamples(song, 1, mixer.SampleRate(), "song");
    auto makeAnalyser = [&](const char* name, float musicVolume) -> JAudio& {
        settings.Player().SetMusicVolume(musicVolume);
        platform::Object& o = engine.CreateObject(name);
        o.AddComponent<platform::audio::AudioSourceComponent>(mixer.CreateSource());
        JAudio& analyser = o.AddComponent<JAudio>();
        analyser.playerAudioSource =
            &engine.CreateObject("player").AddComponent<platform::audio::AudioSourceComponent>(mixer.CreateSource());
        analyser.StartRenderSong(clip, 0.05f, true, true, false);
        return analyser;
    };
    JAudio& loud = makeAnalyser("loud", 1.0f);
    JAudio& quiet = makeAnalyser("quiet", 0.2f);
    EXPECT_FLOAT_EQ(loud.PlayerAudioSource()->Volume(), 1.0f);
    EXPECT_FLOAT_EQ(quiet.PlayerAudioSource()->Volume(), 0.2f);
    int compared = 0;
    for (int frame = 0; frame < 400; ++frame) {
        Frames(1);
        if (!loud.isActive) continue;
        ASSERT_EQ(loud.samples, quiet.samples) << "frame " << frame;
        if (*std::max_element(loud.samples.begin(), loud.samples.end()) > 0.0f) ++compared;
    }
    EXPECT_GT(compared, 100);  // the bands compared were the song's, not silence
}
