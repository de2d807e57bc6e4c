// Tests of AudioSource on a real Mixer driven by the null device: the delayed copy stays exactly
// its delay behind for a whole song (looping or not), start frames, and the spectrum (a real MP3
// tone, silence, before the start, volume and wrapping, an earlier clip frame, a read again of one
// window after a change, two voices at one frame). Songs are synthesised, not committed.
#include "platform/audio/AudioSource.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "platform/audio/AudioTestSupport.h"
#include "platform/audio/Mixer.h"
#include "platform/audio/device/AudioDevice.h"

namespace platform::audio {
namespace {

constexpr int RATE = 44100;

// The engine's frame loop as the host runs it: the clock moves, the null device pumps, the
// mixer latches the frame's schedule point.
class FrameLoop {
public:
    explicit FrameLoop(Mixer& mixer) : mixer_(mixer), device_(AudioDevice::Open(mixer, false)) {}
    void Step(double seconds = 1.0 / 60.0) {
        time_ += seconds;
        device_->Pump(time_);
        mixer_.BeginFrame();
    }

private:
    Mixer& mixer_;
    std::unique_ptr<AudioDevice> device_;
    double time_ = 0.0;
};

struct SongPair {
    Mixer mixer{RATE, 2};
    FrameLoop loop{mixer};
    std::shared_ptr<AudioSource> render = mixer.CreateSource();
    std::shared_ptr<AudioSource> player = mixer.CreateSource();

    SongPair(std::shared_ptr<AudioClip> clip, bool looping) {
        render->SetBus(Bus::Silent);
        for (auto* s : {render.get(), player.get()}) {
            s->SetClip(clip);
            s->SetLoop(looping);
        }
    }
};

std::shared_ptr<AudioClip> Song(double seconds) {
    return AudioClip::FromSamples(audiotest::Sine(220, 0.3, RATE, std::llround(seconds * RATE), 1), 1, RATE, "song");
}

class SyncTest : public testing::TestWithParam<bool> {};

// Four minutes in 1/60 s frames; every frame compares the two copies.
TEST_P(SyncTest, DelayedCopyIsExactlyItsDelayBehindForTheWholeSong) {
    const bool looping = GetParam();
    auto clip = Song(240.0);
    ASSERT_NE(clip, nullptr);
    const int64_t length = clip->Frames();
    SongPair pair(clip, looping);
    const double delay = 1.37;
    const int64_t delayFrames = std::llround(delay * RATE);

    for (int i = 0; i < 150; ++i) pair.loop.Step();  // the game's wait before playback
    pair.render->Play();
    pair.player->PlayDelayed(delay);
    EXPECT_TRUE(pair.player->IsPlaying());  // waiting counts as playing
    EXPECT_EQ(pair.player->TimeSamples(), 0);

    int compared = 0;
    int64_t lastCompared = 0;
    int64_t lastRender = 0;
    int wraps = 0;
    const int frames = static_cast<int>((looping ? 2.5 : 1.0) * 240.0 * 60.0);
    for (int i = 0; i < frames; ++i) {
        pair.loop.Step();
        const int64_t r = pair.render->TimeSamples();
        const int64_t p = pair.player->TimeSamples();
        if (r < lastRender) ++wraps;
        lastRender = r;
        if (!pair.render->IsPlaying()) break;  // the non-looping song has ended
        const int64_t behind = looping ? ((r - p) % length + length) % length : r - p;
        if (r >= delayFrames || wraps > 0) {
            ASSERT_EQ(behind, delayFrames) << "frame " << i;
            ++compared;
            lastCompared = r;
        } else {
            ASSERT_EQ(p, 0) << "frame " << i;
        }
    }
    if (looping) {
        EXPECT_GE(wraps, 2);
        EXPECT_TRUE(pair.render->IsPlaying());
        EXPECT_TRUE(pair.player->IsPlaying());
    } else {
        // The last comparison was within a frame of the render copy's end.
        EXPECT_GE(lastCompared, length - 735);
        EXPECT_FALSE(pair.render->IsPlaying());
        EXPECT_TRUE(pair.player->IsPlaying());  // still has its delay to go
        EXPECT_GT(compared, static_cast<int>((length - delayFrames) / 735) - 2);
    }
}

INSTANTIATE_TEST_SUITE_P(LoopOrNot, SyncTest, testing::Bool(),
                         [](const auto& info) { return info.param ? "Looping" : "Once"; });

TEST(SyncTest, AudioThreadRenderingBetweenTwoStartsDoesNotShiftThem) {
    SongPair pair(Song(5.0), false);
    pair.loop.Step();
    pair.render->Play();
    std::array<float, 2 * 512> buffer{};
    pair.mixer.Render(buffer.data(), 512);  // the audio thread pulls mid-frame
    pair.player->PlayDelayed(0.5);
    EXPECT_EQ(pair.render->TimeSamples(), 512);
    for (int i = 0; i < 120; ++i) pair.loop.Step();
    EXPECT_EQ(pair.render->TimeSamples() - pair.player->TimeSamples(), 22050);
}

TEST(SyncTest, AStartAlreadyPastBeginsThatFarIntoTheClip) {
    SongPair pair(Song(5.0), false);
    for (int i = 0; i < 60; ++i) pair.loop.Step();
    pair.player->PlayScheduled(pair.mixer.DspFrame() - 100);
    EXPECT_EQ(pair.player->TimeSamples(), 100);
    EXPECT_FLOAT_EQ(pair.player->Time(), 100.0f / RATE);
}

TEST(SyncTest, TurningLoopOffLetsTheCurrentPassFinish) {
    SongPair pair(Song(1.0), true);
    pair.player->Play();
    for (int i = 0; i < 90; ++i) pair.loop.Step();  // 1.5 passes
    const int64_t before = pair.player->TimeSamples();
    pair.player->SetLoop(false);
    EXPECT_EQ(pair.player->TimeSamples(), before);
    EXPECT_TRUE(pair.player->IsPlaying());
    for (int i = 0; i < 31; ++i) pair.loop.Step();
    EXPECT_FALSE(pair.player->IsPlaying());
    EXPECT_EQ(pair.player->TimeSamples(), 0);
}

// --- spectrum -------------------------------------------------------------------------

constexpr int BINS = 512;

int Peak(const std::array<float, BINS>& s) {
    return static_cast<int>(std::max_element(s.begin(), s.end()) - s.begin());
}

float Largest(const std::array<float, BINS>& s) { return *std::max_element(s.begin(), s.end()); }

std::array<float, BINS> SpectrumAfter(AudioSource& source, FrameLoop& loop, int frames) {
    for (int i = 0; i < frames; ++i) loop.Step();
    std::array<float, BINS> s{};
    s.fill(-1.0f);
    source.GetSpectrumData(s.data(), BINS);
    return s;
}

TEST(Spectrum, ToneMp3PeaksAtTheBinOfOneKilohertz) {
    Mixer mixer(RATE, 2);
    FrameLoop loop(mixer);
    auto source = mixer.CreateSource();
    source->SetClip(AudioClip::LoadFile(audiotest::Fixture("tone_1khz.mp3"), RATE));
    ASSERT_NE(source->Clip(), nullptr);
    source->Play();
    const auto s = SpectrumAfter(*source, loop, 60);
    EXPECT_EQ(Peak(s), std::lround(1000.0 / (RATE / 1024.0)));  // bin 23
    EXPECT_NEAR(Largest(s), 0.5f, 0.05f);                       // the fixture's tone is at half scale
}

TEST(Spectrum, SilenceBeforeTheStartAndWhenStoppedReadAllZeros) {
    Mixer mixer(RATE, 2);
    FrameLoop loop(mixer);
    auto silence = mixer.CreateSource();
    silence->SetClip(AudioClip::LoadFile(audiotest::Fixture("silence.mp3"), RATE));
    ASSERT_NE(silence->Clip(), nullptr);
    silence->Play();
    auto waiting = mixer.CreateSource();
    waiting->SetClip(Song(5.0));
    waiting->PlayDelayed(2.0);
    auto stopped = mixer.CreateSource();
    stopped->SetClip(Song(5.0));
    stopped->Play();
    loop.Step();
    stopped->Stop();
    for (auto* source : {silence.get(), waiting.get(), stopped.get()}) {
        const auto s = SpectrumAfter(*source, loop, 30);
        EXPECT_EQ(Largest(s), 0.0f);
        EXPECT_EQ(*std::min_element(s.begin(), s.end()), 0.0f);
    }
}

struct BinCase {
    float volume;
    bool loop;
    int clipFrames;  // a whole number of periods, so a looping clip joins seamlessly
};

class SpectrumLevel : public testing::TestWithParam<BinCase> {};

// A full-scale sine centred on bin 32 reads the source volume there: the documented scale.
TEST_P(SpectrumLevel, ASineCentredOnABinReadsItsAmplitudeTimesTheVolume) {
    const BinCase c = GetParam();
    Mixer mixer(RATE, 2);
    FrameLoop loop(mixer);
    const double hz = 32.0 * RATE / 1024.0;
    auto source = mixer.CreateSource();
    source->SetClip(AudioClip::FromSamples(audiotest::Sine(hz, 1.0, RATE, c.clipFrames, 1), 1, RATE, "bin32"));
    source->SetVolume(c.volume);
    source->SetLoop(c.loop);
    source->Play();
    const auto s = SpectrumAfter(*source, loop, 6);  // 0.1 s, longer than the short clips
    EXPECT_EQ(Peak(s), 32);
    EXPECT_NEAR(s[32], c.volume, 0.01f);
    EXPECT_LT(s[20], 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Cases, SpectrumLevel,
                         testing::Values(BinCase{1.0f, false, RATE}, BinCase{0.25f, false, RATE},
                                         BinCase{1.0f, true, 512}));

// The analysis between two frames reads the window that ended at an earlier clip frame: exactly
// what the spectrum read when the song was there, a tone that has since changed included.
TEST(Spectrum, AnEarlierClipFrameReadsWhatWasHeardThen) {
    Mixer mixer(RATE, 2);
    FrameLoop loop(mixer);
    auto source = mixer.CreateSource();
    std::vector<float> tones = audiotest::Sine(220, 0.3, RATE, RATE, 1);
    const std::vector<float> high = audiotest::Sine(1760, 0.3, RATE, RATE, 1);
    tones.insert(tones.end(), high.begin(), high.end());
    source->SetClip(AudioClip::FromSamples(tones, 1, RATE, "two tones"));
    source->Play();
    const auto low = SpectrumAfter(*source, loop, 30);
    const int64_t lowFrame = source->TimeSamples();
    const auto now = SpectrumAfter(*source, loop, 60);
    ASSERT_NE(Peak(low), Peak(now));  // the song went from 220 Hz to 1760 Hz in between
    std::array<float, BINS> at{};
    source->GetSpectrumDataAt(at.data(), BINS, lowFrame);
    EXPECT_EQ(at, low);
    source->GetSpectrumDataAt(at.data(), BINS, source->TimeSamples());
    EXPECT_EQ(at, now);
    // Nothing before the song's first sample, past its end, or once it is stopped.
    for (const int64_t frame : {int64_t{0}, int64_t{-5}, int64_t{2 * RATE + 1024}}) {
        source->GetSpectrumDataAt(at.data(), BINS, frame);
        EXPECT_EQ(Largest(at), 0.0f) << frame;
    }
    source->Stop();
    source->GetSpectrumDataAt(at.data(), BINS, lowFrame);
    EXPECT_EQ(Largest(at), 0.0f);
}

// The frame's spectrum and a step's ending at the same frame share one transform: a read again
// of the same window must still follow every change that alters what the window holds.
struct ReadAgainCase {
    const char* change;
    float expected;  // bin 32 after the change, the tone being full scale at first
};

class SpectrumReadAgain : public testing::TestWithParam<ReadAgainCase> {};

TEST_P(SpectrumReadAgain, FollowsWhatChangedTheWindow) {
    const ReadAgainCase c = GetParam();
    Mixer mixer(RATE, 2);
    FrameLoop loop(mixer);
    const double hz = 32.0 * RATE / 1024.0;
    auto tone = AudioClip::FromSamples(audiotest::Sine(hz, 1.0, RATE, 2048, 1), 1, RATE, "bin32");
    auto source = mixer.CreateSource();
    source->SetClip(tone);
    source->SetLoop(true);
    source->Play();
    const int64_t frame = 2048 + 1024;  // the second pass: the window wraps only when looping
    std::array<float, BINS> before{};
    source->GetSpectrumDataAt(before.data(), BINS, frame);
    ASSERT_NEAR(before[32], 1.0f, 0.01f);
    const std::string change = c.change;
    if (change == "volume") source->SetVolume(0.5f);
    if (change == "loop off") source->SetLoop(false);
    if (change == "another clip") {
        source->SetClip(AudioClip::FromSamples(std::vector<float>(2048, 0.0f), 1, RATE, "silence"));
        source->Play();
    }
    std::array<float, BINS> after{};
    source->GetSpectrumDataAt(after.data(), BINS, frame);
    EXPECT_NEAR(after[32], c.expected, 0.01f) << c.change;
}

INSTANTIATE_TEST_SUITE_P(Changes, SpectrumReadAgain,
                         testing::Values(ReadAgainCase{"nothing", 1.0f}, ReadAgainCase{"volume", 0.5f},
                                         ReadAgainCase{"loop off", 0.0f}, ReadAgainCase{"another clip", 0.0f}),
                         [](const testing::TestParamInfo<ReadAgainCase>& info) {
                             std::string name = info.param.change;
                             std::replace(name.begin(), name.end(), ' ', '_');
                             return name;
                         });

// Two voices of one mixer read at the same frame each get their own song's spectrum.
TEST(Spectrum, TwoSourcesAtTheSameFrameKeepTheirOwnSpectra) {
    Mixer mixer(RATE, 2);
    FrameLoop loop(mixer);
    auto low = mixer.CreateSource();
    auto high = mixer.CreateSource();
    low->SetClip(AudioClip::FromSamples(audiotest::Sine(16.0 * RATE / 1024.0, 1.0, RATE, RATE, 1), 1, RATE, "16"));
    high->SetClip(AudioClip::FromSamples(audiotest::Sine(64.0 * RATE / 1024.0, 1.0, RATE, RATE, 1), 1, RATE, "64"));
    low->Play();
    high->Play();
    std::array<float, BINS> a{};
    std::array<float, BINS> b{};
    for (int i = 0; i < 3; ++i) {
        low->GetSpectrumDataAt(a.data(), BINS, 4096);
        high->GetSpectrumDataAt(b.data(), BINS, 4096);
        EXPECT_EQ(Peak(a), 16);
        EXPECT_EQ(Peak(b), 64);
    }
}

TEST(Spectrum, WritesOnlyTheBinsAskedForAndZerosBeyond512) {
    Mixer mixer(RATE, 2);
    FrameLoop loop(mixer);
    auto source = mixer.CreateSource();
    source->SetClip(Song(2.0));
    source->Play();
    loop.Step();
    std::array<float, 600> out{};
    out.fill(-1.0f);
    source->GetSpectrumData(out.data(), 8);
    EXPECT_EQ(out[8], -1.0f);
    source->GetSpectrumData(out.data(), 600);
    EXPECT_TRUE(std::all_of(out.begin() + 512, out.end(), [](float v) { return v == 0.0f; }));
}

}  // namespace
}  // namespace platform::audio
