// The Classic chart style is the generator's own rule and must not drift: `chart --style
// classic` prints, byte for byte, the charts saved by scripts/save-classic-charts.sh before the
// Tuned style existed (our click track, and the real songs of asc-music at every difficulty).
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>

#include "integration/Process.h"

using namespace spectrail::testing;

namespace {

struct SavedChart {
    const char* song;  // a fixture of ours ("game/...") or an asc-music song name
    const char* difficulty;
};

std::string Saved(const SavedChart& c) {
    std::string name = c.song;
    if (name.rfind("game/", 0) == 0) name = "clicks";
    std::ifstream in(Fixture("charts/classic_" + name + "_" + c.difficulty + ".jsonl"), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class ClassicChartTest : public ::testing::TestWithParam<SavedChart> {};

}  // namespace

TEST_P(ClassicChartTest, ReproducesTheSavedChartExactly) {
    const SavedChart& c = GetParam();
    const std::string song =
        std::string(c.song).rfind("game/", 0) == 0 ? Fixture(c.song) : RealSong(std::string(c.song) + ".mp3");
    if (song.empty()) GTEST_SKIP() << "asc-music is not installed";
    const std::string saved = Saved(c);
    ASSERT_FALSE(saved.empty());
    const ProcessResult r = RunSpectrail({"chart", song, "--difficulty", c.difficulty, "--style", "classic"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(r.out == saved) << c.song << " " << c.difficulty << ": " << r.OutLines().size() << " notes, saved "
                                << std::count(saved.begin(), saved.end(), '\n');
}

INSTANTIATE_TEST_SUITE_P(Songs, ClassicChartTest,
                         ::testing::Values(SavedChart{"game/clicks_0.5s.mp3", "BABY"},
                                           SavedChart{"game/clicks_0.5s.mp3", "MEDIUM"},
                                           SavedChart{"game/clicks_0.5s.mp3", "EXPERT"},
                                           SavedChart{"frontiers", "BABY"}, SavedChart{"frontiers", "EASY"},
                                           SavedChart{"frontiers", "MEDIUM"}, SavedChart{"frontiers", "HARD"},
                                           SavedChart{"frontiers", "EXPERT"}, SavedChart{"machine_wars", "BABY"},
                                           SavedChart{"machine_wars", "EASY"}, SavedChart{"machine_wars", "MEDIUM"},
                                           SavedChart{"machine_wars", "HARD"}, SavedChart{"machine_wars", "EXPERT"},
                                           SavedChart{"time_to_strike", "BABY"}, SavedChart{"time_to_strike", "EASY"},
                                           SavedChart{"time_to_strike", "MEDIUM"}, SavedChart{"time_to_strike", "HARD"},
                                           SavedChart{"time_to_strike", "EXPERT"}),
                         [](const auto& info) {
                             std::string name = std::string(info.param.song) + "_" + info.param.difficulty;
                             for (char& ch : name) {
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             }
                             return name;
                         });
