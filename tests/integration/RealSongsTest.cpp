// Whole games on real songs (Debian's asc-music, installed by the install script): the
// perfect autoplay hits at least 98 % at every difficulty, and the idle one hits exactly the
// centre-lane notes of the chart.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "integration/Process.h"
#include "integration/SongCases.h"

using namespace spectrail::testing;

namespace {

class RealSongsTest : public ::testing::TestWithParam<SongCase> {};

}  // namespace

// No --autoplay is passed, so the run relies on the command's default player.
TEST_P(RealSongsTest, PerfectAutoplayHitsAtLeast98Percent) {
    const std::string song = SongCases::Path(GetParam());
    if (song.empty()) GTEST_SKIP() << "asc-music is not installed";
    const ProcessResult r = RunSpectrail({"simulate", song, "--difficulty", GetParam().difficulty, "--json"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const auto j = nlohmann::json::parse(r.OutLines().back());
    // Guards the rate below: a nearly empty chart could reach 98 with hardly a note played.
    EXPECT_GT(j["totalNote"].get<int>(), 100);
    EXPECT_GE(j["rate"].get<double>(), 98.0) << r.out;
}

// GoogleTest needs each generated name to be unique within the suite.
INSTANTIATE_TEST_SUITE_P(AllDifficulties, RealSongsTest, ::testing::ValuesIn(SongCases::RealSongsAtEveryDifficulty()),
                         [](const auto& info) { return SongCases::TestName(info.param); });

// Counts the centre notes from the chart command and compares them with the hits of an idle
// simulation. Both commands must get the same song and difficulty, or the two counts describe
// different charts.
TEST(RealSongIdleTest, IdleHitsExactlyTheCentreLaneNotes) {
    const std::string song = RealSong("machine_wars.mp3");
    if (song.empty()) GTEST_SKIP() << "asc-music is not installed";
    const ProcessResult chart = RunSpectrail({"chart", song, "--difficulty", "HARD"});
    ASSERT_EQ(chart.exitCode, 0) << chart.err;
    int centre = 0;
    // Each output line is one note, and the comparison adds 1 or 0: lanes 0, 1, 1, 2 give 2.
    for (const auto& line : chart.OutLines()) centre += nlohmann::json::parse(line)["lane"] == 1;
    const ProcessResult idle = RunSpectrail({"simulate", song, "--difficulty", "HARD", "--autoplay", "idle", "--json"});
    const auto j = nlohmann::json::parse(idle.OutLines().back());
    // Equal totals come first, so that the hits are compared over the same number of notes.
    EXPECT_EQ(j["totalNote"].get<int>(), static_cast<int>(chart.OutLines().size()));
    EXPECT_EQ(j["totalHit"].get<int>(), centre);
}

// The fixed seed makes the random player repeatable, so whole outputs can be compared instead of
// single fields.
TEST(RealSongDeterminismTest, TwoRunsAreByteIdentical) {
    const std::string song = RealSong("time_to_strike.mp3");
    if (song.empty()) GTEST_SKIP() << "asc-music is not installed";
    const std::vector<std::string> args = {"simulate", song,     "--difficulty", "EXPERT", "--autoplay",
                                           "random",   "--seed", "11",           "--combo"};
    const ProcessResult a = RunSpectrail(args);
    const ProcessResult b = RunSpectrail(args);
    ASSERT_EQ(a.exitCode, 0) << a.err;
    // Two empty outputs would also be equal, so the first must hold something.
    EXPECT_FALSE(a.out.empty());
    EXPECT_EQ(a.out, b.out);
    // The chart is compared apart from the simulation, at the default difficulty, so a difference
    // here points to chart making and not to the player.
    EXPECT_EQ(RunSpectrail({"chart", song}).out, RunSpectrail({"chart", song}).out);
}
