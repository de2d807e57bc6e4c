// A player's pause in the middle of a whole headless game (`--pause AT:SECONDS`): the chart and
// the result come out byte for byte as without the pause, on the click track and on a real song,
// the clock reads the same when the game resumes as when it stopped, and bad words are refused.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "integration/Process.h"

using namespace spectrail::testing;

namespace {

struct PauseCase {
    const char* name;
    std::string song;  // empty: not installed here
    const char* pause;
};

std::vector<std::string> With(std::vector<std::string> args, const char* pause) {
    args.push_back("--pause");
    args.push_back(pause);
    return args;
}

// The two lines the host writes, e.g. "Paused at 30.000 s" and "Resumed at 30.000 s".
std::vector<std::string> PauseLines(const ProcessResult& r) {
    std::vector<std::string> lines;
    for (const std::string& line : r.ErrLines()) {
        if (line.rfind("Paused at ", 0) == 0 || line.rfind("Resumed at ", 0) == 0) lines.push_back(line);
    }
    return lines;
}

void PrintTo(const PauseCase& c, std::ostream* os) { *os << c.name << " --pause " << c.pause; }

class PauseTest : public testing::TestWithParam<PauseCase> {};

TEST_P(PauseTest, APauseChangesNeitherTheChartNorTheResult) {
    const PauseCase c = GetParam();
    if (c.song.empty()) GTEST_SKIP() << "asc-music is not installed";
    const std::vector<std::vector<std::string>> runs = {
        {"chart", c.song, "--difficulty", "EXPERT"},
        {"simulate", c.song, "--json"},
        {"simulate", c.song, "--autoplay", "random", "--seed", "3", "--combo"},
    };
    for (const auto& args : runs) {
        const ProcessResult plain = RunSpectrail(args);
        const ProcessResult paused = RunSpectrail(With(args, c.pause));
        ASSERT_EQ(plain.exitCode, 0) << plain.err;
        ASSERT_EQ(paused.exitCode, 0) << paused.err;
        EXPECT_FALSE(plain.out.empty());
        EXPECT_EQ(paused.out, plain.out) << args[0] << " " << args.back();
        // It did pause, and the game's clock stood still while it was paused.
        const auto lines = PauseLines(paused);
        ASSERT_EQ(lines.size(), 2u) << paused.err;
        EXPECT_EQ(lines[0].substr(std::string("Paused").size()), lines[1].substr(std::string("Resumed").size()));
        EXPECT_TRUE(PauseLines(plain).empty());
    }
}

INSTANTIATE_TEST_SUITE_P(Songs, PauseTest,
                         testing::Values(PauseCase{"ClickTrack", Fixture("game/clicks_0.5s.mp3"), "10:5"},
                                         PauseCase{"RealSong", RealSong("frontiers.mp3"), "30:5"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PauseOptionTest, BadWordsAreRefusedWithUsage) {
    const std::string song = Fixture("game/clicks_0.5s.mp3");
    for (const char* bad : {"30", "30:", ":5", "a:5", "30:0", "-1:5", "30:-2", "30:5:1", "nan:5", "30:inf"}) {
        for (const char* command : {"simulate", "chart"}) {
            const ProcessResult r = RunSpectrail({command, song, "--pause", bad});
            EXPECT_EQ(r.exitCode, 2) << command << " --pause " << bad;
            EXPECT_NE(r.err.find("usage:"), std::string::npos) << r.err;
            EXPECT_TRUE(r.out.empty());
        }
    }
}

}  // namespace
