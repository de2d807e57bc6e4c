// What the real binary does when things go wrong around it: words it must refuse, output that
// cannot be written, a save that cannot be stored, hostile record files in the data folder, and
// the last analysis step of `bands` after the analysed copy has ended.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "integration/Process.h"
#include "platform/storage/TempFolder.h"

using namespace spectrail::testing;
namespace fs = std::filesystem;

namespace {

const std::string kTone = Fixture("audio/tone_1khz.mp3");
const std::string kClicks = Fixture("game/clicks_0.5s.mp3");

// Runs `args` with standard output on /dev/full, through a shell only for the redirection.
int ExitCodeWithFullOutput(const std::vector<std::string>& args) {
    std::string command = std::string("'") + SPECTRAIL_EXE + "'";
    for (const auto& a : args) command += " '" + a + "'";
    const int status = std::system((command + " > /dev/full 2> /dev/null").c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

TEST(CommandFailuresTest, WordsThatAreNotWhatTheCommandTakesExitWithTwo) {
    const struct {
        std::vector<std::string> args;
        const char* firstLine;
    } cases[] = {
        {{"simulate", kTone, "--seed", "1e30"}, "option --seed needs a whole number"},
        {{"simulate", kTone, "--seed", "1.5"}, "option --seed needs a whole number"},
        {{"simulate", kTone, "--seed", "-1"}, "option --seed needs a whole number"},
        {{"simulate", kTone, "--seed", "18446744073709551616"}, "option --seed needs a whole number"},
        {{"chart", "a", "b"}, "one song file, please"},
        {{"chart"}, "one song file, please"},
        {{"simulate", kTone, "--data", ""}, "--data needs a folder name"},
        {{"--difficulty", "NORMAL"}, "unknown difficulty 'NORMAL'"},
    };
    for (const auto& c : cases) {
        const ProcessResult r = RunSpectrail(c.args);
        SCOPED_TRACE(c.args.back());
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_EQ(r.out, "");
        ASSERT_FALSE(r.ErrLines().empty());
        EXPECT_EQ(r.ErrLines()[0].rfind(c.firstLine, 0), 0u) << r.err;
    }
    // The largest seed is still a seed.
    EXPECT_EQ(RunSpectrail({"simulate", kTone, "--seed", "18446744073709551615", "--json"}).exitCode, 0);
}

TEST(CommandFailuresTest, OutputThatCannotBeWrittenFailsEveryCommand) {
    const std::vector<std::string> commands[] = {
        {"bands", kTone},
        {"chart", kClicks},
        {"simulate", kClicks},
        {"simulate", kClicks, "--json"},
    };
    for (const auto& args : commands) {
        EXPECT_EQ(ExitCodeWithFullOutput(args), 5) << args[0] << " " << args.back();
    }
}

// A record that cannot be stored is not a record: "saved" says so and the run fails with its own
// code, whatever the reason on disk.
TEST(CommandFailuresTest, SaveThatFailsIsReportedAndExitsWithItsOwnCode) {
    TempFolder music;
    // 255 bytes is the longest file name; the record adds ".json" and cannot be named.
    const std::string longSong = music.Path() + std::string(251, 'n') + ".mp3";
    fs::copy_file(kTone, longSong);
    TempFolder blocked;
    blocked.Write("Songs", "a file where the record folder belongs");
    const struct {
        const char* name;
        std::string song;
        std::string data;
    } cases[] = {
        {"name too long", longSong, music.Path() + "data"},
        {"no record folder", kClicks, blocked.Path()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ProcessResult r = RunSpectrail({"simulate", c.song, "--data", c.data, "--json", "--autoplay", "idle"});
        EXPECT_EQ(r.exitCode, 3) << r.err;
        ASSERT_FALSE(r.OutLines().empty());
        EXPECT_FALSE(nlohmann::json::parse(r.OutLines().back())["saved"].get<bool>());
    }
    // The same runs with room to save succeed and say so.
    const ProcessResult ok = RunSpectrail({"simulate", kClicks, "--data", music.Path() + "ok", "--json"});
    EXPECT_EQ(ok.exitCode, 0) << ok.err;
    EXPECT_TRUE(nlohmann::json::parse(ok.OutLines().back())["saved"].get<bool>());
}

// One deeply nested record once crashed every load of the folder; now it is skipped with one
// line, and when it is the played song's own record it is kept aside before the new one is saved.
TEST(CommandFailuresTest, DeeplyNestedRecordsInTheDataFolderAreSurvived) {
    TempFolder data;
    const std::string deep = "{\"a\":" + std::string(10'000, '[') + std::string(10'000, ']') + ",\"b\":0}";
    data.Write("Songs/other.mp3.json", deep);
    data.Write("Songs/clicks_0.5s.mp3.json", deep);
    const ProcessResult r = RunSpectrail({"simulate", kClicks, "--data", data.Path(), "--json"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(nlohmann::json::parse(r.OutLines().back())["saved"].get<bool>());
    int skipped = 0;
    for (const auto& line : r.ErrLines()) skipped += line.find("nested deeper") != std::string::npos;
    EXPECT_GE(skipped, 2) << r.err;  // each file named once by the load, the song's own again at the save

    EXPECT_EQ(TempFolder::Read(data.Path() + "Songs/other.mp3.json"), deep);
    int kept = 0;
    for (const auto& entry : fs::directory_iterator(data.Path() + "Songs")) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("clicks_0.5s.mp3.json.unreadable-", 0) == 0) {
            ++kept;
            EXPECT_EQ(TempFolder::Read(entry.path().string()), deep);
        }
    }
    EXPECT_EQ(kept, 1);
    const auto record = nlohmann::json::parse(TempFolder::Read(data.Path() + "Songs/clicks_0.5s.mp3.json"));
    EXPECT_GT(record["song_score"].get<int>(), 0);
}

// The reported case: the analysed copy ends in the middle of a frame; the frame after must not
// run one more step on the stopped copy.
TEST(CommandFailuresTest, BandsPrintsNoStepAfterTheAnalysedCopyHasEnded) {
    const ProcessResult r = RunSpectrail({"bands", kTone, "--beat-delay", "0", "--pre-render", "0.5"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const auto lines = r.OutLines();
    ASSERT_GT(lines.size(), 100u);
    double lastRender = -1.0;
    for (const auto& line : lines) {
        const double render = nlohmann::json::parse(line)["render"];
        EXPECT_GT(render, lastRender) << line;
        lastRender = render;
    }
    EXPECT_GT(lastRender, 2.9);  // the song is 3 s long
}
