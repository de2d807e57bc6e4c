// `spectrail bands` on real MP3 files: the two copies one pre-render delay apart on every
// line, a tone peaking in its band, and clean failures for files that are not songs.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "integration/Process.h"

using namespace spectrail::testing;

TEST(BandsCommandTest, ToneLinesKeepTheCopiesApartAndPeakInTheTonesBand) {
    const ProcessResult r = RunSpectrail({"bands", Fixture("audio/tone_1khz.mp3"), "--pre-render", "0.5"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const auto lines = r.OutLines();
    // 3 s of song, one step per 0.05 s (every third frame at 60 frames per second).
    ASSERT_GT(lines.size(), 40u);
    double lastT = 0.0;
    for (const auto& line : lines) {
        const auto j = nlohmann::json::parse(line);
        ASSERT_EQ(j["bands"].size(), 64u);
        const double t = j["t"], render = j["render"], player = j["player"];
        EXPECT_GT(t, lastT);
        lastT = t;
        if (player > 0.0) {
            EXPECT_NEAR(player, render - 0.5, 1e-4);
        }
    }
    // 1 kHz lies in bin 23, which band 19 holds (bins 22 and 23).
    const auto middle = nlohmann::json::parse(lines[lines.size() / 2])["bands"].get<std::vector<float>>();
    EXPECT_EQ(std::max_element(middle.begin(), middle.end()) - middle.begin(), 19);
}

TEST(BandsCommandTest, SilenceGivesZeroBands) {
    const ProcessResult r = RunSpectrail({"bands", Fixture("audio/silence.mp3")});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    for (const auto& line : r.OutLines()) {
        for (float v : nlohmann::json::parse(line)["bands"].get<std::vector<float>>()) ASSERT_EQ(v, 0.0f);
    }
}

TEST(BandsCommandTest, MissingEmptyAndUndecodableFilesFailWithOneLine) {
    const auto dir = std::filesystem::temp_directory_path() / ("bands-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "empty.mp3").close();
    std::ofstream(dir / "noise.mp3") << std::string(5000, '\x5a');
    for (const std::string& file :
         {(dir / "missing.mp3").string(), (dir / "empty.mp3").string(), (dir / "noise.mp3").string()}) {
        const ProcessResult r = RunSpectrail({"bands", file});
        EXPECT_EQ(r.exitCode, 1) << file;
        EXPECT_TRUE(r.out.empty()) << file;
        EXPECT_EQ(r.ErrLines().size(), 1u) << file << ": " << r.err;
    }
    std::filesystem::remove_all(dir);
}
