// The Tuned chart style on the real binary: on our click track every note's beat time is the
// moment its click is heard within 10 ms (null device, no calibration), silence gets no note,
// the same song twice gives the same bytes, and every frame rate the same chart.
#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "integration/Process.h"

using namespace spectrail::testing;

namespace {
const std::string kClicks = Fixture("game/clicks_0.5s.mp3");  // a click every 0.5 s from 1 s on
}  // namespace

TEST(TunedChartTest, EveryNoteIsHeardWithItsClick) {
    for (const char* difficulty : {"MEDIUM", "EXPERT"}) {
        const ProcessResult r = RunSpectrail({"chart", kClicks, "--difficulty", difficulty, "--style", "tuned"});
        ASSERT_EQ(r.exitCode, 0) << r.err;
        const auto lines = r.OutLines();
        EXPECT_GE(lines.size(), 35u) << difficulty;  // the clicks come at 2 per second
        for (const auto& line : lines) {
            const double beat = nlohmann::json::parse(line)["beat"];
            const double click = 1.0 + 0.5 * std::round((beat - 1.0) / 0.5);
            EXPECT_NEAR(beat, click, 0.010) << difficulty << " " << line;
        }
    }
}

TEST(TunedChartTest, SilenceHasNoNotes) {
    const ProcessResult r = RunSpectrail({"chart", Fixture("audio/silence.mp3"), "--style", "tuned"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(r.OutLines().empty()) << r.out;
}

TEST(TunedChartTest, TheSameSongTwiceGivesTheSameBytes) {
    const std::string song = RealSong("machine_wars.mp3");
    if (song.empty()) GTEST_SKIP() << "asc-music is not installed";
    const std::vector<std::string> args = {"chart", song, "--difficulty", "HARD", "--style", "tuned"};
    const ProcessResult a = RunSpectrail(args);
    const ProcessResult b = RunSpectrail(args);
    ASSERT_EQ(a.exitCode, 0) << a.err;
    EXPECT_GT(a.OutLines().size(), 500u);
    EXPECT_EQ(a.out, b.out);
}

// The song's steps are fixed to the song, not to the frames: a 30 Hz phone, a 60 Hz screen and a
// 144 Hz one get the same notes in the same lanes, at the same moments to within a millisecond.
TEST(TunedChartTest, EveryFrameRateGetsTheSameChart) {
    const std::string song = RealSong("machine_wars.mp3");
    if (song.empty()) GTEST_SKIP() << "asc-music is not installed";
    auto chart = [&](const char* fps) {
        const ProcessResult r = RunSpectrail({"chart", song, "--difficulty", "HARD", "--style", "tuned", "--fps", fps});
        EXPECT_EQ(r.exitCode, 0) << r.err;
        std::vector<std::pair<double, int>> notes;
        for (const auto& line : r.OutLines()) {
            const auto note = nlohmann::json::parse(line);
            notes.emplace_back(note["beat"].get<double>(), note["lane"].get<int>());
        }
        return notes;
    };
    const auto at60 = chart("60");
    ASSERT_GT(at60.size(), 500u);
    for (const char* fps : {"30", "144"}) {
        const auto other = chart(fps);
        ASSERT_EQ(other.size(), at60.size()) << fps;
        for (size_t i = 0; i < other.size(); ++i) {
            EXPECT_NEAR(other[i].first, at60[i].first, 0.001) << fps << " note " << i;
            EXPECT_EQ(other[i].second, at60[i].second) << fps << " note " << i;
        }
    }
}
