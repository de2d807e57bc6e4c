// Tests of streamed clips (AudioClip's streaming form, PcmStream, ClipStream, AudioSource on
// them): a streamed song gives the very samples, length, mix and spectrum of the same song
// decoded whole, at its own rate and resampled; seeking lands on the same samples as decoding
// from the start; a file cut short while it plays ends the song there with one log line.
// Depends on the real decoders and the committed MP3 fixtures; runs on the null device's clock.
#include "platform/audio/ClipStream.h"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <ostream>
#include <thread>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioTestSupport.h"
#include "platform/audio/Mixer.h"
#include "platform/audio/decode/PcmStream.h"
#include "platform/engine/Log.h"

namespace platform::audio {
namespace {

constexpr double NEVER = 1e9;  // a threshold no song reaches: decoded whole

std::string GameFixture(const std::string& name) {
    return std::string(SPECTRAIL_SOURCE_DIR) + "/tests/fixtures/game/" + name;
}

struct StreamCase {
    std::string path;
    int rate;
};

void PrintTo(const StreamCase& c, std::ostream* os) {
    *os << std::filesystem::path(c.path).filename().string() << " at " << c.rate;
}

class StreamedClip : public testing::TestWithParam<StreamCase> {
protected:
    void SetUp() override {
        whole = AudioClip::LoadFile(GetParam().path, GetParam().rate, NEVER);
        streamed = AudioClip::LoadFile(GetParam().path, GetParam().rate, 0.0);
        ASSERT_NE(whole, nullptr);
        ASSERT_NE(streamed, nullptr);
        ASSERT_FALSE(whole->Streams());
        ASSERT_TRUE(streamed->Streams());
    }
    // Whole-clip samples of frames [first, first + count), interleaved.
    std::vector<int16_t> WholeSamples(int64_t first, int64_t count) const {
        const int ch = whole->Channels();
        return {whole->Pcm() + first * ch, whole->Pcm() + (first + count) * ch};
    }

    std::shared_ptr<AudioClip> whole;
    std::shared_ptr<AudioClip> streamed;
};

TEST_P(StreamedClip, HasTheWholeClipsFormatAndExactLength) {
    EXPECT_EQ(streamed->Channels(), whole->Channels());
    EXPECT_EQ(streamed->SampleRate(), whole->SampleRate());
    EXPECT_EQ(streamed->Frames(), whole->Frames());
    EXPECT_EQ(streamed->Length(), whole->Length());
    // A streamed song holds no samples at all.
    EXPECT_LT(streamed->MemoryBytes(), 4096u);
}

// Odd read sizes, so that reads straddle the decoder's MP3 frames and resampler blocks; decoded
// by each read, and by a worker ahead that the reads wait for. Resampled, a jump back from the
// middle too (the worker moves, and the reads wait for it): that seek decodes from the start.
// At the song's own rate libmpg123 seeks through its index, and a sample may then differ by one
// step with how far the decoder had gone before the seek (seen: one sample of 1.1 million).
TEST_P(StreamedClip, ReadsTheSamplesOfTheWholeClipFromStartToEnd) {
    std::string error;
    const bool resampled =
        PcmStream::Open(streamed->Path(), GetParam().rate, false, error)->SourceRate() != GetParam().rate;
    for (const auto decoding : {ClipStream::Decoding::OnRead, ClipStream::Decoding::AheadWaited}) {
        SCOPED_TRACE(static_cast<int>(decoding));
        ClipStream stream(streamed, decoding);
        const int ch = whole->Channels();
        std::vector<int16_t> got(static_cast<size_t>(ClipStream::MAX_READ * ch));
        int64_t mismatches = 0;
        bool jumped = !resampled;
        for (int64_t at = 0; at < whole->Frames();) {
            const int n = static_cast<int>(std::min<int64_t>(whole->Frames() - at, at % 2 ? 1001 : 4093));
            stream.Read(at, n, got.data());
            for (int64_t i = 0; i < n * ch; ++i) {
                mismatches += got[static_cast<size_t>(i)] != whole->Pcm()[at * ch + i];
            }
            at += n;
            if (!jumped && at > whole->Frames() / 2) {
                jumped = true;
                at = 4093 * 3;
            }
        }
        EXPECT_TRUE(jumped);
        EXPECT_EQ(mismatches, 0);
    }
}

// A headless run's song starts decoding with its load; the first copy whose reads wait takes
// that decoding over, ring and decoder, and reads the whole clip's samples all the same (these
// songs end within what the load decodes ahead, so the end is the load's find). A copy whose
// reads decode for themselves leaves it, and a second copy decodes its own.
TEST_P(StreamedClip, TheFirstWaitingCopyTakesOverTheLoadsDecodingWithTheSameSamples) {
    auto early = AudioClip::LoadFile(GetParam().path, GetParam().rate, 0.0, AudioClip::FirstCopy::DecodedNow);
    ASSERT_NE(early, nullptr);
    ASSERT_TRUE(early->Streams());
    const int ch = whole->Channels();
    std::vector<int16_t> got(static_cast<size_t>(ClipStream::MAX_READ * ch));
    auto readAll = [&](ClipStream& stream) {
        int64_t mismatches = 0;
        for (int64_t at = 0; at < whole->Frames();) {
            const int n = static_cast<int>(std::min<int64_t>(whole->Frames() - at, at % 2 ? 1001 : 4093));
            stream.Read(at, n, got.data());
            for (int64_t i = 0; i < n * ch; ++i) mismatches += got[static_cast<size_t>(i)] != whole->Pcm()[at * ch + i];
            at += n;
        }
        return mismatches;
    };
    {
        ClipStream onRead(early, ClipStream::Decoding::OnRead);
        EXPECT_EQ(readAll(onRead), 0);
    }
    ClipStream first(early, ClipStream::Decoding::AheadWaited);
    EXPECT_EQ(early->TakePrefetch(), nullptr);  // taken by `first`, and only once
    ClipStream second(early, ClipStream::Decoding::AheadWaited);
    EXPECT_EQ(readAll(first), 0);
    EXPECT_EQ(readAll(second), 0);
    EXPECT_EQ(early->PlayableFrames(), whole->Frames());
}

TEST_P(StreamedClip, SeekingToAFrameGivesTheSamplesOfDecodingFromTheStart) {
    std::string error;
    auto stream = PcmStream::Open(streamed->Path(), GetParam().rate, false, error);
    ASSERT_NE(stream, nullptr) << error;
    const int64_t frames = whole->Frames();
    // Backwards and forwards, on and off MP3 frame and resampler block edges, and the very end.
    for (const int64_t target : {frames / 2, int64_t{0}, int64_t{1}, int64_t{1152 * 7 + 5}, int64_t{32768 * 2 - 3},
                                 frames / 3, frames - 700}) {
        SCOPED_TRACE(target);
        ASSERT_TRUE(stream->Seek(target));
        const int64_t n = std::min<int64_t>(3000, frames - target);
        std::vector<int16_t> got(static_cast<size_t>(n * whole->Channels()));
        ASSERT_EQ(stream->Read(got.data(), static_cast<size_t>(n)), static_cast<size_t>(n));
        EXPECT_EQ(got, WholeSamples(target, n));
        EXPECT_EQ(stream->Position(), target + n);
    }
    // Nothing past the end.
    std::array<int16_t, 16> tail{};
    EXPECT_EQ(stream->Read(tail.data(), 8), 0u);
}

// The analysed copy and the audible copy of one song, started in one game frame one delay
// apart, as the game plays them: every frame of the song, the streamed pair mixes the same
// sound and reads the same spectrum as the whole-clip pair, and the copies stay exactly the
// delay apart to the sample.
TEST_P(StreamedClip, TwoCopiesMixAndAnalyseAsTheWholeClipOneDelayApart) {
    struct Pair {
        Mixer mixer;
        std::shared_ptr<AudioSource> render = mixer.CreateSource();
        std::shared_ptr<AudioSource> player = mixer.CreateSource();
        Pair(int rate, const std::shared_ptr<AudioClip>& clip) : mixer(rate, 2) {
            render->SetBus(Bus::Silent);
            render->SetClip(clip);
            player->SetClip(clip);
            mixer.BeginFrame();
            render->Play();
            player->PlayDelayed(0.75);
        }
    };
    const int rate = GetParam().rate;
    Pair a(rate, whole);
    Pair b(rate, streamed);
    const int64_t delay = std::llround(0.75 * rate);
    const int step = rate / 60;
    std::vector<float> outA(static_cast<size_t>(step * 2)), outB(outA.size());
    std::array<float, 512> specA{}, specB{};
    int frames = 0;
    int differences = 0;
    while (a.player->IsPlaying()) {
        a.mixer.Render(outA.data(), step);
        b.mixer.Render(outB.data(), step);
        a.mixer.BeginFrame();
        b.mixer.BeginFrame();
        a.render->GetSpectrumData(specA.data());
        b.render->GetSpectrumData(specB.data());
        differences += outA != outB;
        differences += specA != specB;
        if (b.render->IsPlaying() && b.player->TimeSamples() > 0)
            differences += b.render->TimeSamples() - b.player->TimeSamples() != delay;
        differences += a.player->IsPlaying() != b.player->IsPlaying();
        ++frames;
    }
    EXPECT_EQ(differences, 0);
    EXPECT_GE(frames, static_cast<int>(whole->Frames() / step));
    EXPECT_TRUE(b.player->Ended());
}

// 8000 Hz, the lowest clip rate: there the worker's lead (1.5 s) is the fewest frames, and a
// read that waits for it past what it asked for must still be answered.
INSTANTIATE_TEST_SUITE_P(Fixtures, StreamedClip,
                         testing::Values(StreamCase{GameFixture("clicks_0.5s_12s.mp3"), 44100},
                                         StreamCase{GameFixture("clicks_0.5s_12s.mp3"), 48000},
                                         StreamCase{GameFixture("clicks_0.5s_12s.mp3"), 8000},
                                         StreamCase{audiotest::Fixture("tone_1khz_22k.mp3"), 44100}));

// On a sound card the worker decodes 1.5 s ahead of the latest read. A read past that (a disk
// that stalled) never waits: it is silence and one log line; the worker catches up, and the
// same frames then read the whole clip's samples.
TEST(StreamedClipAhead, AReadPastWhatTheWorkerDecodedIsSilenceWithOneLogLineUntilItCatchesUp) {
    const std::string song = audiotest::Fixture("tone_1khz_22k.mp3");  // a tone all through
    auto whole = AudioClip::LoadFile(song, 44100, NEVER);
    auto streamed = AudioClip::LoadFile(song, 44100, 0.0);
    ASSERT_NE(whole, nullptr);
    ASSERT_NE(streamed, nullptr);
    Log::Clear();
    ClipStream stream(streamed, ClipStream::Decoding::Ahead);
    const int64_t first = 44100 * 19 / 10;  // 1.9 s: beyond the first 1.5 s the worker decodes
    const int n = 512;
    std::vector<int16_t> got(static_cast<size_t>(n * 2), 1);
    stream.Read(first, n, got.data());
    EXPECT_EQ(got, std::vector<int16_t>(got.size(), 0));
    const std::vector<int16_t> expected(whole->Pcm() + first * 2, whole->Pcm() + (first + n) * 2);
    bool caughtUp = false;
    for (int i = 0; i < 5000 && !caughtUp; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        stream.Read(first, n, got.data());
        caughtUp = got == expected;
    }
    EXPECT_TRUE(caughtUp);
    EXPECT_EQ(Log::Count("was not decoded in time"), 1) << testing::PrintToString(Log::Lines());
}

TEST(StreamedClipChoice, OnlySongsLongerThanTheThresholdStream) {
    const std::string song = GameFixture("clicks_0.5s_12s.mp3");
    EXPECT_FALSE(AudioClip::LoadFile(song, 44100, 12.5)->Streams());
    EXPECT_TRUE(AudioClip::LoadFile(song, 44100, 11.5)->Streams());
    // WAV files load whole at any length.
    audiotest::TempDir dir;
    const std::string wav = dir.File("tone.wav");
    audiotest::WriteBytes(wav, audiotest::Wav(audiotest::Sine(440, 0.5, 44100, 44100, 1), 1, 44100, 1, 16));
    EXPECT_FALSE(AudioClip::LoadFile(wav, 44100, 0.0)->Streams());
}

// A new song set on a voice while the sound card's thread mixes the old one (a preview, then
// the game's song): the voice's buffers change hands under the mixer's lock, so the mixing
// thread never reads one that is being refilled (the sanitizer builds check the accesses).
TEST(StreamedClipSwap, ANewSongSetWhileAnotherThreadMixesTheOldOneTakesOverCleanly) {
    const auto stereo = AudioClip::LoadFile(GameFixture("clicks_0.5s_12s.mp3"), 44100, 0.0);
    const auto mono = AudioClip::LoadFile(audiotest::Fixture("tone_1khz_22k.mp3"), 44100, 0.0);
    ASSERT_TRUE(stereo && stereo->Streams() && mono && mono->Streams());
    Mixer mixer(44100, 2);
    auto voice = mixer.CreateSource();
    std::atomic<bool> done{false};
    std::atomic<int> blocks{0};
    std::thread audio([&] {
        std::vector<float> out(512 * 2);
        while (!done) {
            mixer.Render(out.data(), 512);
            ++blocks;
        }
    });
    for (int i = 0; i < 40; ++i) {
        voice->SetClip(i % 2 ? mono : stereo);
        voice->Play();
        // Let the mixing thread into the new song before the next one comes.
        for (const int seen = blocks; blocks < seen + 2;) std::this_thread::yield();
    }
    done = true;
    audio.join();
    // The mixing thread ran free, far ahead of real time: only who holds the voice is asked.
    EXPECT_EQ(voice->Clip(), mono);
    EXPECT_GE(blocks, 80);
}

// The song's file is cut to a third while both copies play (a drive unplugged, a download
// overwritten): the song ends where the file does, for both copies, with one log line.
TEST(StreamedClipFailure, AFileCutShortWhilePlayingEndsTheSongThereWithOneLogLine) {
    audiotest::TempDir dir;
    const std::string song = dir.File("song.mp3");
    std::filesystem::copy_file(GameFixture("clicks_0.5s_12s.mp3"), song);
    auto clip = AudioClip::LoadFile(song, 48000, 0.0);
    ASSERT_NE(clip, nullptr);
    Mixer mixer(48000, 2);
    auto render = mixer.CreateSource();
    auto player = mixer.CreateSource();
    render->SetClip(clip);
    player->SetClip(clip);
    render->Play();
    player->PlayDelayed(1.0);
    std::vector<float> out(800 * 2);
    std::array<float, 512> spectrum{};
    Log::Clear();
    const auto size = std::filesystem::file_size(song);
    int steps = 0;
    for (; steps < 60 * 20 && (render->IsPlaying() || player->IsPlaying()); ++steps) {
        if (steps == 60) std::filesystem::resize_file(song, size / 3);
        mixer.Render(out.data(), 800);
        mixer.BeginFrame();
        render->GetSpectrumData(spectrum.data());
    }
    EXPECT_EQ(Log::Count("stopped reading"), 1) << testing::PrintToString(Log::Lines());
    EXPECT_LT(clip->PlayableFrames(), clip->Frames() / 2);
    EXPECT_GT(clip->PlayableFrames(), 48000);
    EXPECT_FLOAT_EQ(clip->Length(), static_cast<float>(clip->PlayableFrames() / 48000.0));
    EXPECT_TRUE(player->Ended());
    EXPECT_FALSE(player->IsPlaying());
    EXPECT_LT(steps, 60 * 12);
}

// A worker that decodes ahead finds a cut file's end early; the song still ends at the read that
// reaches the last chunk, as when each read decodes for itself, so a headless run's game ends
// in the same frame either way.
TEST(StreamedClipFailure, AFileCutShortEndsAtTheSameReadWhetherReadsDecodeOrWaitForAWorker) {
    std::vector<int64_t> endedAt;
    for (const auto decoding : {ClipStream::Decoding::OnRead, ClipStream::Decoding::AheadWaited}) {
        audiotest::TempDir dir;
        const std::string song = dir.File("song.mp3");
        std::filesystem::copy_file(GameFixture("clicks_0.5s_12s.mp3"), song);
        auto clip = AudioClip::LoadFile(song, 48000, 0.0);
        ASSERT_NE(clip, nullptr);
        std::filesystem::resize_file(song, std::filesystem::file_size(song) / 3);
        Log::Clear();
        ClipStream stream(clip, decoding);
        std::vector<int16_t> got(static_cast<size_t>(1001 * clip->Channels()));
        int64_t at = 0;
        for (; at < clip->Frames() && clip->PlayableFrames() == clip->Frames(); at += 1001) {
            stream.Read(at, 1001, got.data());
        }
        EXPECT_EQ(Log::Count("stopped reading"), 1) << testing::PrintToString(Log::Lines());
        endedAt.push_back(at);
        endedAt.push_back(clip->PlayableFrames());
    }
    EXPECT_LT(endedAt[1], 48000 * 12 / 2);
    EXPECT_EQ(endedAt[0], endedAt[2]);
    EXPECT_EQ(endedAt[1], endedAt[3]);
}

TEST(StreamedClipFailure, AFileGoneBeforeItPlaysIsSilentAndEndsAtOnce) {
    audiotest::TempDir dir;
    const std::string song = dir.File("song.mp3");
    std::filesystem::copy_file(GameFixture("clicks_0.5s_12s.mp3"), song);
    auto clip = AudioClip::LoadFile(song, 44100, 0.0);
    ASSERT_NE(clip, nullptr);
    std::filesystem::remove(song);
    Log::Clear();
    Mixer mixer(44100, 2);
    auto player = mixer.CreateSource();
    player->SetClip(clip);
    player->Play();
    std::vector<float> out(512 * 2, 1.0f);
    mixer.Render(out.data(), 512);
    EXPECT_EQ(out, std::vector<float>(out.size(), 0.0f));
    EXPECT_EQ(Log::Count("stopped reading"), 1);
    EXPECT_TRUE(player->Ended());
    EXPECT_EQ(clip->Length(), 0.0f);
}

}  // namespace
}  // namespace platform::audio
