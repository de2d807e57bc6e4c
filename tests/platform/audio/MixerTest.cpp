// Tests of Mixer: what the Master bus hears (volume, channel layout, the end of a clip, looping),
// that the Silent bus advances unheard, one-shot cues and their release, and bad formats.
// Drives Render directly, as a device would; no timing is asserted.
#include "platform/audio/Mixer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "platform/engine/Log.h"

namespace platform::audio {
namespace {

// Constant and Ramp tag their clips with this rate, so in a mixer running at RATE one clip frame
// lasts one output frame and the expected positions need no conversion.
constexpr int RATE = 44100;

// The length is in frames, not samples: the vector holds frames * channels values. A flat level
// makes the expected output simple arithmetic at whatever frame is looked at.
std::shared_ptr<AudioClip> Constant(float value, int64_t frames, int channels = 1) {
    return AudioClip::FromSamples(std::vector<float>(static_cast<size_t>(frames * channels), value), channels, RATE,
                                  "constant");
}

// The buffer starts at -9, far outside the range of sound, so a sample Render failed to write
// would fail the checks instead of passing for silence. The result is interleaved, frames *
// Channels() long.
std::vector<float> RenderFrames(Mixer& mixer, int frames) {
    std::vector<float> out(static_cast<size_t>(frames * mixer.Channels()), -9.0f);
    mixer.Render(out.data(), frames);
    return out;
}

// One row per routing. The row with volume 7 expects 0.8, the same as volume 1, which pins down
// that the volume is capped at 1 before it is applied.
struct BusCase {
    Bus bus;
    float volume;
    float heard;  // of a 0.8 constant
};

class BusTest : public testing::TestWithParam<BusCase> {};

TEST_P(BusTest, MasterIsHeardAtItsVolumeSilentOnlyAdvances) {
    const BusCase c = GetParam();
    Mixer mixer(RATE, 2);
    auto source = mixer.CreateSource();
    source->SetClip(Constant(0.8f, RATE));
    source->SetBus(c.bus);
    source->SetVolume(c.volume);
    source->Play();
    const auto out = RenderFrames(mixer, 256);
    for (float v : out) ASSERT_NEAR(v, c.heard, 1e-4f);  // mono clip on both channels
    // The position moves by the rendered 256 frames in every row, also where nothing is heard
    // because of the Silent bus or a volume of 0.
    EXPECT_EQ(source->TimeSamples(), 256);
}

INSTANTIATE_TEST_SUITE_P(Buses, BusTest,
                         testing::Values(BusCase{Bus::Master, 1.0f, 0.8f}, BusCase{Bus::Master, 0.5f, 0.4f},
                                         BusCase{Bus::Master, 0.0f, 0.0f}, BusCase{Bus::Master, 7.0f, 0.8f},
                                         BusCase{Bus::Silent, 1.0f, 0.0f}));

TEST(MixerTest, SumsMasterSourcesClampsTheResultAndMixesStereoToMono) {
    Mixer stereo(RATE, 2);
    auto a = stereo.CreateSource();
    auto b = stereo.CreateSource();
    a->SetClip(Constant(0.7f, RATE));
    b->SetClip(Constant(0.6f, RATE));
    a->Play();
    b->Play();
    // 0.7 + 0.6 is 1.3, which the mixer limits to full scale. The limit is exactly 1, so this
    // check needs no tolerance.
    for (float v : RenderFrames(stereo, 64)) ASSERT_EQ(v, 1.0f);

    Mixer mono(RATE, 1);
    auto c = mono.CreateSource();
    // Two stereo frames with 0.2 on the left and 0.6 on the right. The mono result is their
    // average, (0.2 + 0.6) / 2 = 0.4, not the sum of 0.8.
    c->SetClip(AudioClip::FromSamples({0.2f, 0.6f, 0.2f, 0.6f}, 2, RATE, "sides"));
    c->Play();
    const auto out = RenderFrames(mono, 2);
    EXPECT_NEAR(out[0], 0.4f, 1e-4f);
    EXPECT_NEAR(out[1], 0.4f, 1e-4f);
}

TEST(MixerTest, ANonLoopingClipFallsSilentAtItsEndALoopingOneRepeats) {
    Mixer mixer(RATE, 1);
    auto once = mixer.CreateSource();
    auto looping = mixer.CreateSource();
    once->SetClip(Constant(0.25f, 100));
    looping->SetClip(Constant(0.5f, 100));
    looping->SetLoop(true);
    once->Play();
    looping->Play();
    // 250 frames cover the 100-frame clips two and a half times. Up to frame 99 both sound, 0.25 +
    // 0.5 = 0.75; from frame 100 only the loop's 0.5 is left, and it stands at 250 - 200 = 50. The
    // source that ended reports position 0, not 100.
    const auto out = RenderFrames(mixer, 250);
    EXPECT_NEAR(out[99], 0.75f, 1e-4f);
    EXPECT_NEAR(out[100], 0.5f, 1e-4f);
    EXPECT_NEAR(out[249], 0.5f, 1e-4f);
    EXPECT_FALSE(once->IsPlaying());
    EXPECT_EQ(once->TimeSamples(), 0);
    EXPECT_TRUE(looping->IsPlaying());
    EXPECT_EQ(looping->TimeSamples(), 50);
}

TEST(MixerTest, ADelayedSourceStartsOnItsExactFrame) {
    Mixer mixer(RATE, 1);
    auto source = mixer.CreateSource();
    source->SetClip(Constant(0.5f, RATE));
    mixer.BeginFrame();
    // Nothing has been rendered yet, so frame 10 of the mixer's clock is also index 10 of the
    // buffer: index 9 must still be silent.
    source->PlayScheduled(10);
    const auto out = RenderFrames(mixer, 20);
    EXPECT_EQ(out[9], 0.0f);
    EXPECT_NEAR(out[10], 0.5f, 1e-4f);
}

TEST(MixerTest, OneShotsPlayOnceAtTheVolumeSetAfterwardsAndTheirVoicesAreReused) {
    Mixer mixer(RATE, 1);
    mixer.BeginFrame();
    // Held weakly on purpose: a strong reference here would count as the caller keeping the voice,
    // and the mixer could then not reuse it further down.
    std::weak_ptr<AudioSource> cue = mixer.PlayOneShot(Constant(0.8f, 100), 1.0f);
    // Set before the first render, so even the first sample is 0.8 * 0.5 = 0.4.
    cue.lock()->SetVolume(0.5f);
    EXPECT_EQ(mixer.ActiveOneShots(), 1u);
    const auto out = RenderFrames(mixer, 200);
    EXPECT_NEAR(out[0], 0.4f, 1e-4f);
    EXPECT_EQ(out[150], 0.0f);
    EXPECT_EQ(mixer.ActiveOneShots(), 0u);
    mixer.BeginFrame();
    // The finished voice lets go of its sound and waits for the next cue, which it plays.
    ASSERT_FALSE(cue.expired());
    EXPECT_EQ(cue.lock()->Clip(), nullptr);
    auto next = mixer.PlayOneShot(Constant(0.2f, 100), 1.0f);
    EXPECT_EQ(next, cue.lock());
    EXPECT_TRUE(next->IsPlaying());
    // A voice the caller still holds is never handed out again.
    auto held = next;
    RenderFrames(mixer, 200);
    mixer.BeginFrame();
    EXPECT_NE(mixer.PlayOneShot(Constant(0.2f, 100), 1.0f), held);
}

TEST(MixerTest, AOneShotWithoutAClipIsAStoppedSourceAndOneLogLine) {
    Mixer mixer(RATE, 2);
    Log::Clear();
    auto cue = mixer.PlayOneShot(nullptr, 0.5f);
    // The caller gets a usable source even without a clip, so a call chained onto PlayOneShot
    // needs no null check.
    ASSERT_NE(cue, nullptr);
    cue->SetVolume(0.3f);
    EXPECT_FALSE(cue->IsPlaying());
    EXPECT_EQ(Log::Lines().size(), 1u);
    EXPECT_EQ(mixer.ActiveOneShots(), 0u);
}

TEST(MixerTest, AClipAtAnotherRateIsConvertedOnceAndPlaysAtTheMixerRate) {
    Mixer mixer(RATE, 1);
    auto source = mixer.CreateSource();
    // 22050 frames at 22050 Hz last one second. After conversion the clip must report the mixer's
    // rate and still last a second, within a millisecond.
    source->SetClip(AudioClip::FromSamples(std::vector<float>(22050, 0.5f), 1, 22050, "half rate"));
    ASSERT_NE(source->Clip(), nullptr);
    EXPECT_EQ(source->Clip()->SampleRate(), RATE);
    EXPECT_NEAR(source->Clip()->Length(), 1.0f, 1e-3f);
}

TEST(MixerTest, BadFormatsFallBackToCdStereoWithOneLine) {
    // The pairs are a bad rate alone, a bad channel count alone, and both bad.
    for (const auto& [rate, channels] : {std::pair{0, 2}, std::pair{44100, 6}, std::pair{-1, 0}}) {
        Log::Clear();
        Mixer mixer(rate, channels);
        EXPECT_EQ(mixer.SampleRate(), 44100);
        EXPECT_EQ(mixer.Channels(), 2);
        EXPECT_EQ(Log::Lines().size(), 1u);
    }
}

// The SDL device renders on its own thread while the game changes sources; run both at once
// (the sanitizer builds check the memory accesses). Only the end state is asserted.
TEST(MixerTest, MainThreadChangesWhileAnotherThreadRendersKeepTheClockWhole) {
    Mixer mixer(RATE, 2);
    // 2000 is not a multiple of the 512-frame block, so the loop point falls inside blocks: the
    // fourth block after a start from 0 runs from 1536 past 2000.
    auto clip = Constant(0.1f, 2000);
    auto song = mixer.CreateSource();
    song->SetClip(clip);
    song->SetLoop(true);
    constexpr int BLOCKS = 2000;
    std::atomic<bool> done{false};
    std::thread audio([&] {
        std::vector<float> out(512 * 2);
        for (int i = 0; i < BLOCKS; ++i) mixer.Render(out.data(), 512);
        done = true;
    });
    float bins[512];
    // Runs until the audio thread has finished its blocks, so the changes overlap with rendering
    // however fast either thread is.
    for (int i = 0; !done; ++i) {
        mixer.BeginFrame();
        song->Play();
        song->SetVolume(static_cast<float>(i % 10) / 10.0f);
        song->SetBus(i % 2 ? Bus::Master : Bus::Silent);
        mixer.PlayOneShot(clip, 0.5f)->SetVolume(0.2f);
        song->GetSpectrumData(bins, 512);
        // A looping position wraps to 0 at the clip's end, so even a reading taken during a render
        // must stay below 2000.
        EXPECT_LT(song->TimeSamples(), clip->Frames());
        if (i % 3 == 0) song->Stop();
    }
    // Joined before the clock is read, and before the mixer the thread renders from is destroyed.
    audio.join();
    // The clock counts rendered frames only, 2000 * 512 = 1024000, whatever was started or stopped
    // meanwhile.
    EXPECT_EQ(mixer.DspFrame(), int64_t{BLOCKS} * 512);
}

TEST(MixerTest, SourcesOutlivingTheirMixerAreInert) {
    // Declared outside the block so that it outlives the mixer, which is destroyed at the closing
    // brace while the source is playing.
    std::shared_ptr<AudioSource> source;
    {
        Mixer mixer(RATE, 2);
        source = mixer.CreateSource();
        source->SetClip(Constant(0.5f, 100));
        source->Play();
    }
    source->Play();
    source->Stop();
    EXPECT_FALSE(source->IsPlaying());
    // Filled with ones, so the zero read back shows that the call wrote to the buffer.
    float out[4] = {1, 1, 1, 1};
    source->GetSpectrumData(out, 4);
    EXPECT_EQ(out[0], 0.0f);
}

// A ramp clip: frame i holds i / 2^15, so any frame read back names its position exactly.
std::shared_ptr<AudioClip> Ramp(int64_t frames) {
    // Keep frames at 32768 or fewer: frame 32768 would be 1.0, beyond the largest 16-bit sample,
    // and would no longer name its position.
    std::vector<float> samples(static_cast<size_t>(frames));
    for (int64_t i = 0; i < frames; ++i) samples[static_cast<size_t>(i)] = static_cast<float>(i) / 32768.0f;
    return AudioClip::FromSamples(samples, 1, RATE, "ramp");
}

TEST(MixerTest, PausedRendersSilenceAndResumesEverySourceWhereItStopped) {
    Mixer mixer(RATE, 1);
    auto early = mixer.CreateSource();
    auto late = mixer.CreateSource();
    early->SetClip(Ramp(4000));
    late->SetClip(Ramp(4000));
    // On the Silent bus its ramp stays out of the output, so the samples read after the pause
    // belong to the early source alone.
    late->SetBus(Bus::Silent);
    early->Play();
    late->PlayDelayed(100.0 / RATE);  // 100 frames behind
    RenderFrames(mixer, 300);
    mixer.SetPaused(true);
    // The 512 frames come out as zeros and do not count: the clock stays at 300, and the sources
    // at 300 and 300 - 100 = 200.
    const auto paused = RenderFrames(mixer, 512);
    for (float v : paused) ASSERT_EQ(v, 0.0f);
    EXPECT_EQ(mixer.DspFrame(), 300);
    EXPECT_EQ(early->TimeSamples(), 300);
    EXPECT_EQ(late->TimeSamples(), 200);
    mixer.SetPaused(false);
    const auto resumed = RenderFrames(mixer, 4);
    // The very next sample is the one the pause cut off: nothing skipped, nothing repeated.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(resumed[static_cast<size_t>(i)], (300.0f + i) / 32768.0f);
    EXPECT_EQ(early->TimeSamples() - late->TimeSamples(), 100);
}

// A card at 48 kHz under a mixer made for 44.1 kHz: the mixer renders at the card's rate, a heard
// source plays its clip's 48 kHz copy, and a silent one keeps the 44.1 kHz clip, its position the
// whole frames of its own rate in the mixer's time. Two copies started in one game frame stay
// their delay apart in seconds, and each ends on its own last frame.
TEST(MixerTest, OnACardAtAnotherRateHeardSourcesPlayAtItsRateAndSilentOnesKeepTheClipRate) {
    Mixer mixer(RATE, 1);
    mixer.FollowDeviceRate(48000);
    EXPECT_EQ(mixer.SampleRate(), 48000);
    EXPECT_EQ(mixer.ClipRate(), RATE);
    const auto clip = Constant(0.5f, RATE);  // one second at 44.1 kHz
    auto analysed = mixer.CreateSource();
    analysed->SetBus(Bus::Silent);
    analysed->SetClip(clip);
    auto heard = mixer.CreateSource();
    heard->SetClip(clip);
    ASSERT_EQ(analysed->Clip(), clip);
    ASSERT_EQ(heard->Clip()->SampleRate(), 48000);
    EXPECT_NEAR(heard->Clip()->Length(), 1.0f, 1e-3f);
    mixer.BeginFrame();
    analysed->Play();
    heard->PlayDelayed(0.25);
    int64_t heardFrames = 0;
    for (int64_t dsp = 0; dsp < 96000; dsp += 256) {
        ASSERT_EQ(analysed->TimeSamples(), analysed->IsPlaying() ? dsp * RATE / 48000 : 0) << "at " << dsp;
        EXPECT_EQ(analysed->Ended(), dsp * RATE / 48000 >= RATE) << "at " << dsp;
        if (heard->IsPlaying() && dsp >= 12000) {
            EXPECT_EQ(heard->TimeSamples(), dsp - 12000);
        }
        for (float v : RenderFrames(mixer, 256)) heardFrames += v > 0.25f;
    }
    EXPECT_EQ(heardFrames, heard->Clip()->Frames()) << "only the heard copy sounds, whole";
    // Moving a source to the other bus takes the copy at that bus's rate.
    heard->SetBus(Bus::Silent);
    EXPECT_EQ(heard->Clip()->SampleRate(), RATE);
    analysed->SetBus(Bus::Master);
    EXPECT_EQ(analysed->Clip()->SampleRate(), 48000);
}

TEST(MixerTest, ACardRateOutsideTheRangeIsLoggedAndTheMixerKeepsItsOwn) {
    Mixer mixer(RATE, 2);
    Log::Clear();
    mixer.FollowDeviceRate(1000);
    EXPECT_EQ(mixer.SampleRate(), RATE);
    EXPECT_EQ(Log::Lines().size(), 1u);
}

}  // namespace
}  // namespace platform::audio
