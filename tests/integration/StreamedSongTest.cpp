// The real binary on songs streamed from their file against the same songs decoded whole
// (SPECTRAIL_STREAM_AFTER_SECONDS picks the way): chart, bands and simulate print the same
// bytes, at the song's own rate and resampled; a song whose file is cut short plays to where it
// breaks, says so in one line and reports its result. Fixtures from our scripts and asc-music.
#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <ostream>

#include "integration/Process.h"

using namespace spectrail::testing;

namespace {

const std::string STREAM_ALL = "SPECTRAIL_STREAM_AFTER_SECONDS=0";
const std::string STREAM_NONE = "SPECTRAIL_STREAM_AFTER_SECONDS=1000000000";

struct Case {
    std::string song;  // a fixture path, or "asc:NAME" for a real song
    std::vector<std::string> words;
};

void PrintTo(const Case& c, std::ostream* os) {
    *os << std::filesystem::path(c.song).filename().string();
    for (const auto& w : c.words) *os << ' ' << w;
}

class StreamedSongTest : public ::testing::TestWithParam<Case> {};

TEST_P(StreamedSongTest, PrintsTheSameBytesAsTheSongDecodedWhole) {
    std::string song = GetParam().song;
    if (song.rfind("asc:", 0) == 0) {
        song = RealSong(song.substr(4));
        if (song.empty()) GTEST_SKIP() << "asc-music is not installed";
    }
    std::vector<std::string> args = {GetParam().words[0], song};
    args.insert(args.end(), GetParam().words.begin() + 1, GetParam().words.end());
    const ProcessResult whole = RunSpectrail(args, {STREAM_NONE});
    const ProcessResult streamed = RunSpectrail(args, {STREAM_ALL});
    ASSERT_EQ(whole.exitCode, 0) << whole.err;
    ASSERT_EQ(streamed.exitCode, 0) << streamed.err;
    EXPECT_GT(whole.OutLines().size(), 0u);
    EXPECT_EQ(streamed.out, whole.out);
    EXPECT_EQ(streamed.err.find("stopped reading"), std::string::npos) << streamed.err;
}

INSTANTIATE_TEST_SUITE_P(
    Commands, StreamedSongTest,
    ::testing::Values(Case{Fixture("game/clicks_0.5s_12s.mp3"), {"chart", "--difficulty", "EXPERT"}},
                      Case{Fixture("game/clicks_0.5s_12s.mp3"), {"bands"}},
                      Case{Fixture("game/clicks_0.5s_12s.mp3"), {"simulate", "--json", "--autoplay", "random"}},
                      Case{Fixture("audio/tone_1khz_22k.mp3"), {"bands", "--pre-render", "0.5"}},
                      Case{Fixture("audio/tone_1khz_22k.mp3"), {"simulate", "--json"}},
                      Case{"asc:machine_wars.mp3", {"chart", "--style", "classic"}},
                      Case{"asc:machine_wars.mp3", {"simulate", "--json", "--difficulty", "HARD"}},
                      Case{"asc:machine_wars.mp3", {"bands"}}));

// The file keeps its header (12 s) but loses its second half: measured at load as 12 s, it stops
// reading near 6 s, and the game ends there with the result of the audio it had.
TEST(StreamedSongCutShortTest, PlaysToWhereTheFileBreaksAndReportsTheResult) {
    const auto dir = std::filesystem::temp_directory_path() / ("streamed-cut-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string song = (dir / "cut.mp3").string();
    std::filesystem::copy_file(Fixture("game/clicks_0.5s_12s.mp3"), song,
                               std::filesystem::copy_options::overwrite_existing);
    std::filesystem::resize_file(song, std::filesystem::file_size(song) / 2);
    const ProcessResult streamed = RunSpectrail({"simulate", song, "--json"}, {STREAM_ALL});
    const ProcessResult whole = RunSpectrail({"simulate", song, "--json"}, {STREAM_NONE});
    std::filesystem::remove_all(dir);
    ASSERT_EQ(streamed.exitCode, 0) << streamed.err;
    int lines = 0;
    for (const auto& line : streamed.ErrLines()) lines += line.find("stopped reading") != std::string::npos;
    EXPECT_EQ(lines, 1) << streamed.err;
    EXPECT_EQ(streamed.out, whole.out);
    EXPECT_NE(streamed.out.find("\"totalNote\""), std::string::npos);
}

}  // namespace
