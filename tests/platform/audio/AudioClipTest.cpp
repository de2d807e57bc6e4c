// Tests of AudioClip: decoding the committed MP3 fixtures and WAV files written here, the
// resampling to the mixer rate, clips made by code, and refusing hostile files with exactly one
// log line. Depends on the real decoders; fixtures come from scripts/make-audio-fixtures.sh.
#include "platform/audio/AudioClip.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

#include "platform/audio/AudioTestSupport.h"
#include "platform/engine/Log.h"

namespace platform::audio {
namespace {

using audiotest::Fixture;
using audiotest::TempDir;

// Frequency of channel 0 from its sign changes over whole seconds in the middle of the clip.
double ZeroCrossingHz(const AudioClip& clip, int64_t from, int64_t frames) {
    // A sine changes sign twice per period, so half the crossings divided by the window's seconds
    // is the frequency: 2000 crossings in 44100 frames at 44100 Hz give 1000 Hz. The window must
    // lie inside the clip, as Sample reads 0 beyond its ends.
    int crossings = 0;
    for (int64_t i = from + 1; i < from + frames; ++i) {
        // Zero counts as not negative, so a wave that passes through an exact zero gives one
        // crossing, not two.
        if ((clip.Sample(i - 1, 0) < 0) != (clip.Sample(i, 0) < 0)) ++crossings;
    }
    return crossings / 2.0 / (static_cast<double>(frames) / clip.SampleRate());
}

struct Mp3Case {
    const char* file;
    int targetRate;
    int64_t expectedFrames;
    int64_t tolerance;
};

class Mp3Decode : public testing::TestWithParam<Mp3Case> {};

// The fixtures are 3 s long. At their own rate gapless decoding must give the exact length;
// resampled, within one MP3 frame (1152 source frames) and still a 1 kHz tone.
TEST_P(Mp3Decode, GivesTheExactLengthAndTheToneAtTheTargetRate) {
    const Mp3Case c = GetParam();
    // The log is shared by all tests, so it is emptied here for the check below to see only what
    // this load wrote.
    Log::Clear();
    auto clip = AudioClip::LoadFile(Fixture(c.file), c.targetRate);
    ASSERT_NE(clip, nullptr);
    EXPECT_TRUE(Log::Lines().empty());
    EXPECT_EQ(clip->Name(), c.file);
    EXPECT_EQ(clip->SampleRate(), c.targetRate);
    EXPECT_EQ(clip->Channels(), 2);
    EXPECT_NEAR(clip->Frames(), c.expectedFrames, c.tolerance);
    // The widest frame tolerance, 2304 at 44100 Hz, is 0.052 s, so 0.06 s holds for each case.
    EXPECT_NEAR(clip->Length(), 3.0f, 0.06f);
    // The window runs from 0.5 s to 1.5 s, clear of both ends of the clip. Over one second a
    // single stray crossing shifts the result by 0.5 Hz.
    EXPECT_NEAR(ZeroCrossingHz(*clip, c.targetRate / 2, c.targetRate), 1000.0, 3.0);
}

// Three seconds are 132300 frames at 44100 Hz and 66150 at 22050 Hz. The last case doubles the
// rate, so one MP3 frame of 1152 source frames becomes 2304 target frames.
INSTANTIATE_TEST_SUITE_P(Fixtures, Mp3Decode,
                         testing::Values(Mp3Case{"tone_1khz.mp3", 44100, 132300, 0},
                                         Mp3Case{"tone_1khz_22k.mp3", 22050, 66150, 0},
                                         Mp3Case{"tone_1khz_22k.mp3", 44100, 132300, 2 * 1152}));

struct WavCase {
    int format;
    int bits;
    int channels;
};

class WavDecode : public testing::TestWithParam<WavCase> {};

TEST_P(WavDecode, ReadsEverySampleAndResamplesToTheRequestedRate) {
    const WavCase c = GetParam();
    TempDir dir;
    const int64_t frames = 4800;
    std::vector<float> samples = audiotest::Sine(440.0, 0.7, 48000, frames, c.channels);
    // Samples are interleaved, so 2 * i + 1 is the second channel of frame i. Flipping its sign
    // makes swapped or merged channels fail the comparison below.
    if (c.channels == 2) {
        for (int64_t i = 0; i < frames; ++i) samples[2 * i + 1] = -samples[2 * i + 1];  // sides differ
    }
    const std::string path = dir.File("tone.wav");
    audiotest::WriteBytes(path, audiotest::Wav(samples, c.channels, 48000, c.format, c.bits));

    auto same = AudioClip::LoadFile(path, 48000);
    ASSERT_NE(same, nullptr);
    // Frames and channels are asserted first because the loop uses both to index the samples.
    ASSERT_EQ(same->Frames(), frames);
    ASSERT_EQ(same->Channels(), c.channels);
    float worst = 0.0f;
    for (int64_t i = 0; i < frames; ++i) {
        for (int ch = 0; ch < c.channels; ++ch)
            worst = std::max(worst, std::abs(same->Sample(i, ch) - samples[i * c.channels + ch]));
    }
    // One and a half steps of 16-bit scale, about 4.6e-5, leave room for rounding but not for a
    // misplaced sample.
    EXPECT_LE(worst, 1.5f / 32767.0f);

    auto resampled = AudioClip::LoadFile(path, 44100);
    ASSERT_NE(resampled, nullptr);
    // 4800 frames at 48000 Hz last 0.1 s, which is 4410 frames at 44100 Hz.
    EXPECT_NEAR(resampled->Frames(), 4410, 2);
}

INSTANTIATE_TEST_SUITE_P(Encodings, WavDecode,
                         testing::Values(WavCase{1, 16, 1}, WavCase{1, 16, 2}, WavCase{3, 32, 1}, WavCase{3, 32, 2}));

TEST(WavDecode, KeepsTheDataOfAFileShorterThanItsHeaderWithOneLogLine) {
    TempDir dir;
    const std::string path = dir.File("cut.wav");
    // The last argument makes the header claim far more data than the 1000 frames written. Such a
    // file is still loaded, with what is there and no padding, unlike the ones BadAudio refuses.
    audiotest::WriteBytes(path, audiotest::Wav(audiotest::Sine(440, 0.5, 22050, 1000, 1), 1, 22050, 1, 16, 1'000'000));
    Log::Clear();
    auto clip = AudioClip::LoadFile(path, 22050);
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->Frames(), 1000);
    EXPECT_EQ(Log::Lines().size(), 1u);
}

// The name serves as file name, as the text sought in the log line and as the source of the test's
// name. The bytes come from a function, so fixtures are read when the test runs, not when the
// cases are registered.
struct BadFile {
    const char* name;
    std::vector<unsigned char> (*bytes)();
};

std::vector<unsigned char> Empty() { return {}; }
std::vector<unsigned char> TruncatedMp3() {
    auto b = audiotest::ReadBytes(Fixture("tone_1khz.mp3"));
    b.resize(100);
    return b;
}
std::vector<unsigned char> RandomBytes() {
    // The fixed seed gives the same bytes on every run; another could by chance hold something a
    // decoder accepts.
    std::mt19937 rng(20240611);
    std::vector<unsigned char> b(64 * 1024);
    for (auto& x : b) x = static_cast<unsigned char>(rng());
    return b;
}
// An ID3v2.3 tag with one title frame and no audio after it.
std::vector<unsigned char> Id3Only() {
    // The tag size, 21, counts what follows these ten bytes: 4 for the frame name, 7 for its size,
    // flags and encoding, 10 for the text. The 7 must be passed explicitly below, because the
    // literal begins with a null and would otherwise make an empty string.
    std::vector<unsigned char> b = {'I', 'D', '3', 3, 0, 0, 0, 0, 0, 21};
    const std::string frame = std::string("TIT2") + std::string("\0\0\0\x0b\0\0\0", 7) + "Just a tag";
    b.insert(b.end(), frame.begin(), frame.end());
    return b;
}
std::vector<unsigned char> Wav24Bit() { return audiotest::Wav({0.1f, 0.2f}, 1, 44100, 1, 24); }
std::vector<unsigned char> WavWithoutData() {
    auto b = audiotest::Wav({0.1f}, 1, 44100, 1, 16);
    // The RIFF header takes 12 bytes and the format chunk 8 + 16, so 36 also drops the data
    // chunk's own header.
    b.resize(36);  // header and format chunk only
    return b;
}
// Six bytes end halfway through the four-byte size that follows the RIFF mark.
std::vector<unsigned char> RiffCutShort() { return {'R', 'I', 'F', 'F', 0, 0}; }
std::vector<unsigned char> WavOfFiveChannels() {
    // Ten samples make two whole frames of five channels, so only the channel count is left to
    // refuse.
    auto b = audiotest::Wav(std::vector<float>(10, 0.1f), 5, 44100, 1, 16);
    return b;
}

class BadAudio : public testing::TestWithParam<BadFile> {};

TEST_P(BadAudio, IsRefusedWithExactlyOneLogLineNamingTheFile) {
    TempDir dir;
    const std::string path = dir.File(GetParam().name);
    audiotest::WriteBytes(path, GetParam().bytes());
    Log::Clear();
    EXPECT_EQ(AudioClip::LoadFile(path, 44100), nullptr);
    const auto lines = Log::Lines();
    // This must be an assertion that stops the test, since the next line reads the first log line.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find(GetParam().name), std::string::npos) << lines[0];
}

INSTANTIATE_TEST_SUITE_P(Files, BadAudio,
                         testing::Values(BadFile{"empty.mp3", Empty}, BadFile{"truncated.mp3", TruncatedMp3},
                                         BadFile{"random.mp3", RandomBytes}, BadFile{"tags_only.mp3", Id3Only},
                                         BadFile{"deep.wav", Wav24Bit}, BadFile{"no_data.wav", WavWithoutData},
                                         BadFile{"cut.wav", RiffCutShort}, BadFile{"surround.wav", WavOfFiveChannels}),
                         [](const auto& info) {
                             std::string n = info.param.name;
                             // GoogleTest allows only letters, digits and underscores here, so
                             // "empty.mp3" becomes "empty_mp3". Names must stay distinct after
                             // this change.
                             for (char& ch : n) ch = std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
                             return n;
                         });

TEST(BadAudio, MissingFilesFoldersAndBadRatesAreRefusedWithOneLine) {
    TempDir dir;
    // The empty name stands for the folder itself, and the last case pairs a good file with rate 0
    // so that only the rate can be at fault.
    const std::pair<std::string, int> cases[] = {
        {dir.File("missing.mp3"), 44100}, {dir.File(""), 44100}, {Fixture("tone_1khz.mp3"), 0}};
    for (const auto& [path, rate] : cases) {
        Log::Clear();
        EXPECT_EQ(AudioClip::LoadFile(path, rate), nullptr) << path;
        EXPECT_EQ(Log::Lines().size(), 1u) << path;
    }
}

TEST(FromSamples, StoresSamplesCompactlyClampingWhatLiesOutsideTheRange) {
    // NaN fails every ordered comparison, so clamping alone may let it through; it must be stored
    // as silence.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    auto clip = AudioClip::FromSamples({0.5f, -0.25f, 1.0f, -1.0f, 2.0f, nan}, 2, 44100, "cue");
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->Name(), "cue");
    EXPECT_EQ(clip->Frames(), 3);
    const float expected[] = {0.5f, -0.25f, 1.0f, -1.0f, 1.0f, 0.0f};
    // Value i belongs to frame i / 2 and channel i % 2, so the 2.0 at index 4 is read back from
    // frame 2, channel 0.
    for (int i = 0; i < 6; ++i) EXPECT_NEAR(clip->Sample(i / 2, i % 2), expected[i], 1e-4f) << i;
    EXPECT_EQ(clip->Sample(0, 0 + 2), 0.0f);  // no third channel
    EXPECT_EQ(clip->Sample(3, 0), 0.0f);      // past the end
    EXPECT_EQ(clip->Sample(-1, 0), 0.0f);
}

TEST(FromSamples, TakesTwoBytesPerSample) {
    auto clip = AudioClip::FromSamples(std::vector<float>(2 * 441000, 0.1f), 2, 44100, "ten seconds");
    ASSERT_NE(clip, nullptr);
    EXPECT_FLOAT_EQ(clip->Length(), 10.0f);
    // 441000 stereo frames at two bytes a sample are 1,764,000 bytes. Keeping floats would double
    // that and break the upper bound, which allows 4096 bytes of overhead.
    EXPECT_GE(clip->MemoryBytes(), 2u * 2u * 441000u);
    EXPECT_LE(clip->MemoryBytes(), 2u * 2u * 441000u + 4096u);
}

TEST(FromSamples, RefusesBadShapesWithOneLine) {
    struct Case {
        std::vector<float> samples;
        int channels;
        int rate;
    };
    // Each case has one fault: no samples, zero channels, three channels, three samples that do
    // not fill stereo frames, a zero rate and a negative one.
    const Case cases[] = {
        {{}, 1, 44100}, {{0.1f, 0.2f}, 0, 44100}, {{0.1f, 0.2f, 0.3f}, 3, 44100}, {{0.1f, 0.2f, 0.3f}, 2, 44100},
        {{0.1f}, 1, 0}, {{0.1f}, 1, -44100}};
    for (const auto& c : cases) {
        Log::Clear();
        EXPECT_EQ(AudioClip::FromSamples(c.samples, c.channels, c.rate, "bad"), nullptr);
        EXPECT_EQ(Log::Lines().size(), 1u);
    }
}

TEST(Resampled, KeepsLengthAndPitch) {
    auto clip = AudioClip::FromSamples(audiotest::Sine(1000, 0.5, 22050, 22050, 1), 1, 22050, "tone");
    ASSERT_NE(clip, nullptr);
    auto up = clip->Resampled(44100);
    ASSERT_NE(up, nullptr);
    EXPECT_EQ(up->SampleRate(), 44100);
    EXPECT_NEAR(up->Frames(), 44100, 2);
    // The window spans 0.1 s to 0.9 s, leaving out the ends, where a resampler has neighbours on
    // one side only. 1600 crossings in 0.8 s give 1000 Hz.
    EXPECT_NEAR(ZeroCrossingHz(*up, 4410, 35280), 1000.0, 3.0);
}

// A card at another rate: the heard copy is decoded from the file at the card's rate, the very
// samples a load at that rate gives, not the clip-rate copy resampled a second time; a long song's
// two copies both stream, and the same rate makes no copy at all.
TEST(HeardCopy, IsDecodedFromTheFileAtTheCardsRateOnceAndStreamsWhenTheClipStreams) {
    // The file's rate is neither of the two requested, so decoding straight to 48000 Hz and going
    // through 44100 Hz give different samples.
    const std::string song = Fixture("tone_1khz_22k.mp3");
    std::string error;
    auto clip = AudioClip::LoadWithHeardCopy(song, 44100, 48000, error);
    ASSERT_NE(clip, nullptr) << error;
    EXPECT_EQ(clip->SampleRate(), 44100);
    auto heard = clip->CopyAt(48000);
    auto direct = AudioClip::LoadFile(song, 48000);
    auto twice = clip->Resampled(48000);
    ASSERT_TRUE(heard && direct && twice);
    ASSERT_EQ(heard->Frames(), direct->Frames());
    int64_t differFromTwice = 0;
    for (int64_t i = 0; i < heard->Frames(); ++i) {
        ASSERT_EQ(heard->Sample(i, 0), direct->Sample(i, 0)) << "frame " << i;
        // The lengths may differ, and reads past the end give 0, so without the bound a length
        // difference alone could count as different sound.
        if (i < twice->Frames() && heard->Sample(i, 0) != twice->Sample(i, 0)) ++differFromTwice;
    }
    EXPECT_GT(differFromTwice, 0) << "the copy is not the clip-rate copy resampled again";
    // This compares pointers: a second request must return the same object.
    EXPECT_EQ(clip->CopyAt(48000), heard) << "kept for the next source";

    // The final 0.0 makes even this 3 s song stream, and its copy must stream too while keeping
    // the directly loaded clip's length.
    auto streamed = AudioClip::LoadWithHeardCopy(song, 44100, 48000, error, 0.0);
    ASSERT_NE(streamed, nullptr) << error;
    EXPECT_TRUE(streamed->Streams());
    ASSERT_NE(streamed->CopyAt(48000), nullptr);
    EXPECT_TRUE(streamed->CopyAt(48000)->Streams());
    EXPECT_EQ(streamed->CopyAt(48000)->Frames(), direct->Frames());
}

}  // namespace
}  // namespace platform::audio
