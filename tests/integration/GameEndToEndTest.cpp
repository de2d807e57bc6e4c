// Whole games headless on a click track made by our own script (a click every 0.5 s from
// 1 s on): every note lands just after a click on the audible timeline, the perfect
// autoplay hits every note, and the same run twice prints the same bytes.
#include <gtest/gtest.h>

#include <cmath>

#include <nlohmann/json.hpp>

#include "integration/Process.h"

using namespace spectrail::testing;

namespace {
const std::string kClicks = Fixture("game/clicks_0.5s.mp3");
}  // namespace

// The Classic style keeps the generator's own timing; the default style's is in TunedChartTest.
TEST(GameEndToEndTest, ClassicNotesLieJustAfterAClick) {
    const ProcessResult r = RunSpectrail({"chart", kClicks, "--difficulty", "EXPERT", "--style", "classic"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const auto lines = r.OutLines();
    EXPECT_EQ(lines.size(), 40u);  // one note per click
    for (const auto& line : lines) {
        const double beat = nlohmann::json::parse(line)["beat"];
        // The click before the note, on the 0.5 s grid that starts at 1 s.
        const double click = 1.0 + 0.5 * std::floor((beat - 1.0) / 0.5 + 1e-9);
        const double after = beat - click;
        // The note is judged noteDelay (85 ms) after its sound, plus at most a frame or two
        // for the click to enter the analysed window.
        EXPECT_GE(after, 0.08) << line;
        EXPECT_LE(after, 0.14) << line;
    }
}

TEST(GameEndToEndTest, PerfectAutoplayHitsEveryNoteAndIdleOnlyTheCentre) {
    const ProcessResult perfect = RunSpectrail({"simulate", kClicks, "--autoplay", "perfect", "--json"});
    ASSERT_EQ(perfect.exitCode, 0) << perfect.err;
    const auto p = nlohmann::json::parse(perfect.OutLines().back());
    EXPECT_EQ(p["totalNote"], 40);
    EXPECT_EQ(p["totalHit"], p["totalNote"]);
    EXPECT_EQ(p["highestStreak"], 40);
    // Classic: the clicks are bright, so every note is on lane 0, which an idle player in the
    // centre never has. The default style spreads the same clicks over the three lanes, so the
    // idle player catches only the centre's share.
    const ProcessResult classic =
        RunSpectrail({"simulate", kClicks, "--autoplay", "idle", "--json", "--style", "classic"});
    EXPECT_EQ(nlohmann::json::parse(classic.OutLines().back())["totalHit"], 0);
    const ProcessResult idle = RunSpectrail({"simulate", kClicks, "--autoplay", "idle", "--json"});
    const auto i = nlohmann::json::parse(idle.OutLines().back());
    EXPECT_GT(i["totalHit"].get<int>(), 0);
    EXPECT_LE(i["rate"].get<double>(), 45.0);
}

TEST(GameEndToEndTest, SameSongSettingsAndSeedGiveTheSameBytes) {
    const std::vector<std::string> args = {"simulate", kClicks, "--autoplay", "random", "--seed", "7", "--json"};
    const ProcessResult a = RunSpectrail(args);
    const ProcessResult b = RunSpectrail(args);
    ASSERT_EQ(a.exitCode, 0) << a.err;
    EXPECT_EQ(a.out, b.out);
    EXPECT_EQ(RunSpectrail({"chart", kClicks}).out, RunSpectrail({"chart", kClicks}).out);
}

TEST(GameEndToEndTest, BadFilesAndWordsFailCleanly) {
    const ProcessResult missing = RunSpectrail({"simulate", "/nonexistent/song.mp3", "--json"});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_TRUE(missing.out.empty());
    EXPECT_EQ(missing.ErrLines().size(), 1u) << missing.err;
    EXPECT_EQ(RunSpectrail({"chart", "/nonexistent/song.mp3"}).exitCode, 1);
    EXPECT_EQ(RunSpectrail({"simulate", kClicks, "--difficulty", "IMPOSSIBLE"}).exitCode, 2);
    EXPECT_EQ(RunSpectrail({"simulate", kClicks, "--fps", "fast"}).exitCode, 2);
}
