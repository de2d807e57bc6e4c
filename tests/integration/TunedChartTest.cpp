// The Tuned chart style on the real binary: on our click track every note's beat time is the
// moment its click is heard within 10 ms (null device, no calibration), silence gets no note,
// and the same song twice gives the same bytes.
#include <gtest/gtest.h>

#include <cmath>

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
