// The real game in real time on SDL's disk driver, which writes what a sound card would play to
// a file: on a 12-second click track of ours (a click every 0.5 s) the file holds every click of
// the song at its exact spacing (no dropout, no repeat, no drift from the first to the last), the
// hit cues mixed in on top, and the perfect autoplay hits every note; across a pause too, where
// the song goes on exactly where it stopped; and the same when the song streams from its file. On
// a card at 48 kHz the mixer plays at the card's rate: the file holds the song resampled once, by
// the game, every click whole at its place, and the notes are those of the headless chart.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "integration/Process.h"
#include "platform/audio/AudioClip.h"
#include "platform/storage/TempFolder.h"

using namespace spectrail::testing;

namespace {

constexpr int RATE = 44100;
constexpr int CLICK = 265;  // 6 ms at 44.1 kHz: the sound of one click
const std::string kClicks = Fixture("game/clicks_0.5s_12s.mp3");

std::vector<float> WrittenChannel0(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<float> frames;
    float pair[2];
    while (in.read(reinterpret_cast<char*>(pair), sizeof pair)) frames.push_back(pair[0]);
    return frames;
}

// Where each click of the song starts: the first loud sample after a quiet stretch.
std::vector<int64_t> Onsets(const std::vector<float>& x, int rate) {
    std::vector<int64_t> onsets;
    int64_t quiet = rate;
    for (int64_t i = 0; i < static_cast<int64_t>(x.size()); ++i) {
        if (std::fabs(x[static_cast<size_t>(i)]) > 0.05f) {
            if (quiet > rate / 5) onsets.push_back(i);
            quiet = 0;
        } else {
            ++quiet;
        }
    }
    return onsets;
}

struct Match {
    int64_t lag = 0;         // the frame of the file where the song's frame 0 lies
    double gain = 0.0;       // the song's loudness there: the music volume
    double leftover = 1e9;   // what is left of the click after taking the song away, relative to it
    double likeness = -1.0;  // normalised correlation of the file with the click at this lag
};

// How the file at `lag` holds this click of the song.
Match FitAt(const std::vector<float>& out, const std::vector<float>& song, int64_t onset, int64_t lag, int click) {
    Match m;
    m.lag = lag;
    if (lag + onset < 0 || lag + onset + click > static_cast<int64_t>(out.size())) return m;
    double cross = 0.0, power = 0.0, energy = 0.0;
    for (int i = 0; i < click; ++i) {
        const double o = out[static_cast<size_t>(lag + onset + i)];
        const double s = song[static_cast<size_t>(onset + i)];
        cross += o * s;
        power += o * o;
        energy += s * s;
    }
    if (cross <= 0.0) return m;
    m.gain = cross / energy;
    m.likeness = cross / std::sqrt(power * energy);
    // The best-scaled click taken away; a cue that starts inside the click is part of what is left.
    m.leftover = (power - cross * cross / energy) / (m.gain * m.gain * energy);
    return m;
}

// The lag in [from, to] at which the file looks most like this click of the song.
Match FindClick(const std::vector<float>& out, const std::vector<float>& song, int64_t onset, int64_t from, int64_t to,
                int click) {
    Match best;
    for (int64_t lag = from; lag <= to; ++lag) {
        const Match m = FitAt(out, song, onset, lag, click);
        if (m.likeness > best.likeness) best = m;
    }
    return best;
}

struct Heard {
    std::vector<Match> clicks;
    std::vector<float> out;
    std::vector<float> song;
    std::vector<int64_t> onsets;
};

// A click found whole: the song's waveform at the music volume with little else in it.
bool Whole(const Match& m) { return m.gain > 0.05 && m.leftover < 0.3; }

// Finds every click of the song in the written file. The first is looked for everywhere: the
// game's own sounds (the start cue) come before the song and must not be taken for it. Each
// next click is looked for where the last one put the song, and only if it is not there, up
// to three seconds later (a pause). The song is decoded at the card's rate, as the game decodes
// the copy it plays there.
Heard Listen(const std::string& written, int rate = RATE) {
    Heard h;
    h.out = WrittenChannel0(written);
    auto clip = platform::audio::AudioClip::LoadFile(kClicks, rate);
    if (!clip) return h;
    for (int64_t i = 0; i < clip->Frames(); ++i) h.song.push_back(clip->Sample(i, 0));
    h.onsets = Onsets(h.song, rate);
    if (h.onsets.empty()) return h;
    const int click = static_cast<int>(std::lround(static_cast<double>(CLICK) * rate / RATE));
    const int64_t size = static_cast<int64_t>(h.out.size());
    Match last = FindClick(h.out, h.song, h.onsets.front(), -h.onsets.front(), size - h.onsets.front(), click);
    h.clicks.push_back(last);
    for (size_t k = 1; k < h.onsets.size(); ++k) {
        const int64_t onset = h.onsets[k];
        Match m = FindClick(h.out, h.song, onset, last.lag - rate / 100, last.lag + rate / 100, click);
        if (!Whole(m)) m = FindClick(h.out, h.song, onset, last.lag, last.lag + 3 * rate, click);
        h.clicks.push_back(m);
        if (Whole(m)) last = m;
    }
    return h;
}

// SDL's disk driver takes a buffer every SDL_DISKAUDIODELAY ms, a whole number: 5 ms for the 256
// frames it grants, which last 5.80 ms at 44.1 kHz, as its own default rounds it, so this card
// runs 16 % fast (at 48 kHz, 5.33 ms: 6.7 % fast).
constexpr int DELAY_MS = 5;
constexpr int BUFFER = 256;
// Card frames per second of the system's time, were the driver's sleep all it took per buffer.
constexpr double CARD_PACE = BUFFER * 1000.0 / DELAY_MS;

// The disk driver, at the mixer's 44.1 kHz or at the rate named for the card.
std::vector<std::string> DiskDriver(const std::string& file, int cardRate = 0) {
    std::vector<std::string> env = {"SDL_AUDIODRIVER=disk", "SDL_DISKAUDIOFILE=" + file,
                                    "SDL_DISKAUDIODELAY=" + std::to_string(DELAY_MS), "SDL_VIDEODRIVER=dummy"};
    if (cardRate > 0) env.push_back("SDL_AUDIO_FREQUENCY=" + std::to_string(cardRate));
    return env;
}

nlohmann::json Result(const ProcessResult& r) { return nlohmann::json::parse(r.OutLines().back()); }

// The card at the mixer's own 44.1 kHz, and at 48 kHz, where the mixer follows it.
class RealTimeSoundAtRateTest : public ::testing::TestWithParam<int> {};

TEST_P(RealTimeSoundAtRateTest, EveryClickIsWrittenOnceAtItsExactPlaceWithTheCuesOnTop) {
    const int rate = GetParam();
    TempFolder folder;
    const std::string written = folder.Path() + "/card.raw";
    const ProcessResult r = RunSpectrail({"play", kClicks, "--autoplay", "perfect", "--json", "--stats"},
                                         DiskDriver(written, rate == RATE ? 0 : rate));
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const auto result = Result(r);
    EXPECT_EQ(result["totalHit"], result["totalNote"]);
    EXPECT_GT(result["totalNote"].get<int>(), 15);
    // The disk driver grants the small buffer and queues nothing behind it.
    EXPECT_NEAR(result["outputLatencyMs"].get<double>(), 1000.0 * BUFFER / rate, 1e-9);
    const Heard h = Listen(written, rate);
    ASSERT_EQ(h.onsets.size(), 20u) << "the fixture has twenty clicks";
    ASSERT_EQ(h.clicks.size(), h.onsets.size());
    int64_t lo = h.clicks.front().lag, hi = lo;
    const double volume = h.clicks.front().gain;
    for (size_t k = 0; k < h.clicks.size(); ++k) {
        const Match& m = h.clicks[k];
        EXPECT_TRUE(Whole(m)) << "click " << k << " is missing or damaged: gain " << m.gain << ", leftover "
                              << m.leftover;
        EXPECT_NEAR(m.gain, volume, 0.1 * volume) << "click " << k << " is not at the music volume";
        lo = std::min(lo, m.lag);
        hi = std::max(hi, m.lag);
    }
    std::printf("[ figures  ] clicks at lag %lld..%lld frames (drift %lld), music volume %.3f\n",
                static_cast<long long>(lo), static_cast<long long>(hi), static_cast<long long>(hi - lo), volume);
    // Every click at the song's own spacing: the first and the last agree within 1 ms.
    EXPECT_LE(hi - lo, rate / 1000) << "drift of " << (hi - lo) << " frames";
    // The cues: a hit makes no sound of its own in this game, but the track's ripple when the
    // run starts, the booster's level-ups and the streak calls do. Taking the song away at its one
    // place leaves them whole, each the start of a sound after a tenth of a second of silence.
    std::vector<double> cues;
    int64_t quiet = rate;
    for (int64_t i = 0; i < static_cast<int64_t>(h.out.size()); ++i) {
        const int64_t s = i - lo;
        const float song = s >= 0 && s < static_cast<int64_t>(h.song.size())
                               ? h.song[static_cast<size_t>(s)] * static_cast<float>(volume)
                               : 0.0f;
        if (std::fabs(h.out[static_cast<size_t>(i)] - song) > 0.02f) {
            if (quiet > rate / 10) cues.push_back(static_cast<double>(s) / rate);
            quiet = 0;
        } else {
            ++quiet;
        }
    }
    std::printf("[ figures  ] %zu cues, at song seconds:", cues.size());
    for (double c : cues) std::printf(" %.3f", c);
    std::printf("\n");
    EXPECT_FALSE(cues.empty()) << "no cue was mixed in";
}

INSTANTIATE_TEST_SUITE_P(CardRates, RealTimeSoundAtRateTest, ::testing::Values(RATE, 48000));

// The lanes of a run's judged notes, in order, as `play --trace` writes them.
std::string TracedLanes(const ProcessResult& r) {
    std::string lanes;
    for (const std::string& line : r.OutLines()) {
        if (line.find("\"event\": \"hit\"") == std::string::npos &&
            line.find("\"event\": \"miss\"") == std::string::npos)
            continue;
        lanes += std::to_string(nlohmann::json::parse(line)["lane"].get<int>());
    }
    return lanes;
}

// A chart does not depend on the sound card: on a 48 kHz card the song is analysed at the mixer's
// 44.1 kHz clip rate, as headless, so the game's notes are the headless chart's, lane for lane.
TEST(RealTimeSoundTest, OnA48kHzCardTheNotesAreTheHeadlessCharts) {
    const ProcessResult chart = RunSpectrail({"chart", kClicks});
    ASSERT_EQ(chart.exitCode, 0) << chart.err;
    std::string charted;
    for (const std::string& line : chart.OutLines()) {
        if (line.find("\"lane\"") != std::string::npos)
            charted += std::to_string(nlohmann::json::parse(line)["lane"].get<int>());
    }
    ASSERT_EQ(charted.size(), 20u) << "a note on each click";
    TempFolder folder;
    const ProcessResult played = RunSpectrail({"play", kClicks, "--autoplay", "perfect", "--trace"},
                                              DiskDriver(folder.Path() + "/card.raw", 48000));
    ASSERT_EQ(played.exitCode, 0) << played.err;
    EXPECT_EQ(TracedLanes(played), charted);
}

// The lanes of a song's headless chart, in order.
std::string ChartedLanes(const std::string& song) {
    const ProcessResult chart = RunSpectrail({"chart", song});
    EXPECT_EQ(chart.exitCode, 0) << chart.err;
    std::string charted;
    for (const std::string& line : chart.OutLines()) {
        if (line.find("\"lane\"") != std::string::npos)
            charted += std::to_string(nlohmann::json::parse(line)["lane"].get<int>());
    }
    return charted;
}

// A real song's notes are decided on the song's own timeline, not on when the card happened to
// take its last buffer: on a card at the mixer's rate the game plays the headless chart of the
// first twenty seconds of a real song lane for lane. On a 48 kHz card too: the analysed copy
// is resampled once from the file (a 22.05 kHz one here), never from the heard copy.
class RealSongOnACardTest : public ::testing::TestWithParam<int> {};

TEST_P(RealSongOnACardTest, TheNotesAreTheHeadlessChartsLaneForLane) {
    const std::string whole = RealSong("machine_wars.mp3");
    if (whole.empty()) GTEST_SKIP() << "asc-music is not installed";
    TempFolder folder;
    const std::string song = folder.Path() + "/machine_wars_20s.mp3";
    const std::string cut = "ffmpeg -loglevel error -y -i '" + whole + "' -t 20 -c copy '" + song + "'";
    ASSERT_EQ(std::system(cut.c_str()), 0) << cut;
    const std::string charted = ChartedLanes(song);
    ASSERT_GT(charted.size(), 20u) << "a real song's notes";
    const int rate = GetParam();
    const ProcessResult played = RunSpectrail({"play", song, "--autoplay", "perfect", "--trace"},
                                              DiskDriver(folder.Path() + "/card.raw", rate == RATE ? 0 : rate));
    ASSERT_EQ(played.exitCode, 0) << played.err;
    const std::string traced = TracedLanes(played);
    size_t differ = 0;
    for (size_t i = 0; i < std::min(traced.size(), charted.size()); ++i) differ += traced[i] != charted[i];
    std::printf("[ figures  ] %d Hz card: %zu notes charted, %zu played, %zu on another lane\n", rate, charted.size(),
                traced.size(), differ);
    // The game ends with the song, so the last notes' judgement may not come: at most two.
    EXPECT_GE(traced.size() + 2, charted.size());
    EXPECT_EQ(traced, charted.substr(0, traced.size()));
}

INSTANTIATE_TEST_SUITE_P(CardRates, RealSongOnACardTest, ::testing::Values(RATE, 48000));

// The same track streamed from its file, as long songs are: on a card each copy decodes ahead on
// a worker of its own, and the card still gets every click, once, at its place.
TEST(RealTimeSoundTest, AStreamedSongIsWrittenWholeWithEveryClickAtItsPlace) {
    TempFolder folder;
    const std::string written = folder.Path() + "/card.raw";
    std::vector<std::string> env = DiskDriver(written);
    env.push_back("SPECTRAIL_STREAM_AFTER_SECONDS=0");
    const ProcessResult r = RunSpectrail({"play", kClicks, "--autoplay", "perfect", "--json"}, env);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const auto result = Result(r);
    EXPECT_EQ(result["totalHit"], result["totalNote"]);
    EXPECT_GT(result["totalNote"].get<int>(), 15);
    EXPECT_EQ(r.err.find("not decoded in time"), std::string::npos) << r.err;
    const Heard h = Listen(written);
    ASSERT_EQ(h.clicks.size(), 20u) << "the fixture has twenty clicks";
    int64_t lo = h.clicks.front().lag, hi = lo;
    for (size_t k = 0; k < h.clicks.size(); ++k) {
        EXPECT_TRUE(Whole(h.clicks[k])) << "click " << k << " is missing or damaged";
        lo = std::min(lo, h.clicks[k].lag);
        hi = std::max(hi, h.clicks[k].lag);
    }
    EXPECT_LE(hi - lo, RATE / 1000) << "drift of " << (hi - lo) << " frames";
}

TEST(RealTimeSoundTest, APauseStopsTheSongWhereItIsAndThePerfectAutoplayStillHitsEveryNote) {
    TempFolder folder;
    const std::string written = folder.Path() + "/card.raw";
    const ProcessResult r = RunSpectrail(
        {"play", kClicks, "--autoplay", "perfect", "--json", "--trace", "--pause", "9:2"}, DiskDriver(written));
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const auto result = Result(r);
    EXPECT_EQ(result["totalHit"], result["totalNote"]);
    EXPECT_GT(result["totalNote"].get<int>(), 15);
    const Heard h = Listen(written);
    ASSERT_EQ(h.clicks.size(), 20u);
    // The card's real pace, from the hits after the pause (system seconds) and the song frames
    // between their clicks: a 5 ms sleep per buffer leaves the driver's own work per buffer a
    // share of some per cent, too much to take its pace from the sleep alone.
    std::vector<double> hitsAfter;
    double pausedAt = NAN, resumedAt = NAN;
    for (const std::string& line : r.OutLines()) {
        if (line.find("\"event\"") == std::string::npos) continue;
        const auto event = nlohmann::json::parse(line);
        if (event["event"] == "pause") pausedAt = event["t"].get<double>();
        if (event["event"] == "resume") resumedAt = event["t"].get<double>();
        if (!std::isnan(resumedAt) && event["event"] == "hit") hitsAfter.push_back(event["t"].get<double>());
    }
    // The pause as the player had it: two seconds, ending on the first frame after them.
    const double pauseSeconds = resumedAt - pausedAt;
    EXPECT_NEAR(pauseSeconds, 2.0, 1.0 / 30.0);
    ASSERT_GE(hitsAfter.size(), 10u) << "the notes after the pause";
    const int64_t firstAfter = h.onsets[h.onsets.size() - hitsAfter.size()];
    const double cardPace = static_cast<double>(h.onsets.back() - firstAfter) / (hitsAfter.back() - hitsAfter.front());
    EXPECT_NEAR(cardPace, CARD_PACE, 0.1 * CARD_PACE) << "the card runs near the pace its driver sleeps for";
    // Two runs of clicks, each at its exact spacing; between them only the pause.
    // A click the pause cut in two is the only one allowed to be incomplete.
    std::vector<int64_t> lags;
    int damaged = 0;
    for (const Match& m : h.clicks) {
        if (!Whole(m)) {
            ++damaged;
            continue;
        }
        if (lags.empty() || std::llabs(m.lag - lags.back()) > RATE / 1000) lags.push_back(m.lag);
    }
    EXPECT_LE(damaged, 1);
    ASSERT_EQ(lags.size(), 2u) << "the song moved other than by the pause";
    // The pause's seconds of the player's time, which the card fills with silence at its own pace;
    // the pause begins and ends on a frame, and the card takes whole buffers.
    const double gap = static_cast<double>(lags[1] - lags[0]);
    std::printf(
        "[ figures  ] the song went on %.4f s of card time later, the %.3f s pause at the card's pace is"
        " %.4f s (%.0f frames a second)\n",
        gap / RATE, pauseSeconds, pauseSeconds * cardPace / RATE, cardPace);
    EXPECT_NEAR(gap, pauseSeconds * cardPace, 2.0 * BUFFER + RATE / 30);
}

}  // namespace
