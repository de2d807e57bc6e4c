// The Classic chart style is the generator's own rule and must not drift: `chart --style
// classic` prints, byte for byte, the charts saved by scripts/save-classic-charts.sh before the
// Tuned style existed (our click track, and the real songs of asc-music at every difficulty).
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>

#include "integration/Process.h"
#include "integration/SongCases.h"

using namespace spectrail::testing;

namespace {

// Our click track at three difficulties, then every real song at every difficulty.
std::vector<SongCase> SavedCharts() {
    std::vector<SongCase> cases{
        {"game/clicks_0.5s.mp3", "BABY"}, {"game/clicks_0.5s.mp3", "MEDIUM"}, {"game/clicks_0.5s.mp3", "EXPERT"}};
    for (const SongCase& c : SongCases::RealSongsAtEveryDifficulty()) cases.push_back(c);
    return cases;
}

std::string Saved(const SongCase& c) {
    const std::string name = c.song.rfind("game/", 0) == 0 ? "clicks" : SongCases::Stem(c);
    std::ifstream in(Fixture("charts/classic_" + name + "_" + c.difficulty + ".jsonl"), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class ClassicChartTest : public ::testing::TestWithParam<SongCase> {};

}  // namespace

TEST_P(ClassicChartTest, ReproducesTheSavedChartExactly) {
    const SongCase& c = GetParam();
    const std::string song = SongCases::Path(c);
    if (song.empty()) GTEST_SKIP() << "asc-music is not installed";
    const std::string saved = Saved(c);
    ASSERT_FALSE(saved.empty());
    const ProcessResult r = RunSpectrail({"chart", song, "--difficulty", c.difficulty, "--style", "classic"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(r.out == saved) << c.song << " " << c.difficulty << ": " << r.OutLines().size() << " notes, saved "
                                << std::count(saved.begin(), saved.end(), '\n');
}

INSTANTIATE_TEST_SUITE_P(Songs, ClassicChartTest, ::testing::ValuesIn(SavedCharts()),
                         [](const auto& info) { return SongCases::TestName(info.param); });
