// The result screen's lines and the pop-ups of whole headless games: a combo run on a real
// song, and a new best score announced once over a stored one.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include <nlohmann/json.hpp>

#include "integration/Process.h"

using namespace spectrail::testing;

TEST(ResultScreenTest, ComboRunShowsThePanelLines) {
    const std::string song = RealSong("frontiers.mp3");
    if (song.empty()) GTEST_SKIP() << "asc-music is not installed";
    const ProcessResult r = RunSpectrail({"simulate", song, "--combo"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const auto lines = r.OutLines();
    ASSERT_GE(lines.size(), 5u);
    const std::vector<std::string> panel(lines.end() - 5, lines.end());
    EXPECT_EQ(panel[0], "frontiers.mp3");
    EXPECT_EQ(panel[1].rfind("Score: ", 0), 0u) << panel[1];
    EXPECT_EQ(panel[2], "Difficulity: MEDIUM  Accuracy: 100%");
    EXPECT_EQ(panel[3].rfind("Highest Streak: ", 0), 0u) << panel[3];
    EXPECT_EQ(panel[4].rfind("Highest Combo Score: ", 0), 0u) << panel[4];
    EXPECT_NE(panel[4], "Highest Combo Score: 0");
    // The pop-ups came before, as they played: streak milestones and combo scores among them.
    EXPECT_NE(std::find(lines.begin(), lines.end(), "25 Combo"), lines.end());
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& l) { return l.rfind("x", 0) == 0; }));

    const ProcessResult j = RunSpectrail({"simulate", song, "--combo", "--json"});
    const auto figures = nlohmann::json::parse(j.OutLines().back());
    EXPECT_GT(figures["highestComboScore"].get<int>(), 0);
    EXPECT_FALSE(figures["newRecord"].get<bool>());  // a throwaway data folder has no stored best
}

TEST(ResultScreenTest, PerfectRunOverAStoredBestAnnouncesANewRecordOnce) {
    const auto data = std::filesystem::temp_directory_path() / ("spectrail-record-" + std::to_string(::getpid()));
    std::filesystem::remove_all(data);
    const std::string song = Fixture("game/clicks_0.5s.mp3");
    // A first, weaker game stores its score as the best.
    const ProcessResult weak =
        RunSpectrail({"simulate", song, "--autoplay", "random", "--seed", "3", "--data", data.string(), "--json"});
    ASSERT_EQ(weak.exitCode, 0) << weak.err;
    ASSERT_GT(nlohmann::json::parse(weak.OutLines().back())["score"].get<int>(), 0);
    const ProcessResult perfect = RunSpectrail({"simulate", song, "--data", data.string()});
    ASSERT_EQ(perfect.exitCode, 0) << perfect.err;
    const auto lines = perfect.OutLines();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "New Record Score!"), 1);
    // Now the perfect score is the stored best: matching it is no record.
    const ProcessResult again = RunSpectrail({"simulate", song, "--data", data.string(), "--json"});
    EXPECT_FALSE(nlohmann::json::parse(again.OutLines().back())["newRecord"].get<bool>());
    std::filesystem::remove_all(data);
}
