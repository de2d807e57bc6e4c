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
        // play reads the words it shares with simulate the same way.
        {{"play", kTone, "--autoplay", "idle", "--seed", "1.5"}, "option --seed needs a whole number"},
        {{"play", kTone, "--autoplay", "idle", "--seed", "1e30"}, "option --seed needs a whole number"},
        // A second value is a mistake, not a choice between two.
        {{"simulate", kTone, "--seed", "1", "--seed", "2"}, "option --seed is given more than once"},
        {{"play", kTone, "--autoplay", "idle", "--difficulty", "EASY", "--difficulty", "HARD"},
         "option --difficulty is given more than once"},
        // A headless pause steps every frame it lasts: a billion seconds would never end.
        {{"simulate", kTone, "--pause", "10:1e9"}, "--pause holds a game for at most 600 seconds"},
        {{"chart", kTone, "--pause", "10:601"}, "--pause holds a game for at most 600 seconds"},
        {{"bands", kTone, "--beat-delay", "-1"}, "--beat-delay must not be negative"},
        {{"library", "scan", "--music", ""}, "option --music needs a folder name"},
        {{"library", "scan", "--music", "/tmp", "--music", ""}, "option --music needs a folder name"},
        {{"--difficulty", "NORMAL"}, "unknown difficulty 'NORMAL'"},
    };
    for (const auto& c : cases) {
        const ProcessResult r = RunSpectrail(c.args);
        std::string words;
        for (const auto& a : c.args) words += " '" + a + "'";
        SCOPED_TRACE(words);
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_EQ(r.out, "");
        ASSERT_FALSE(r.ErrLines().empty());
        EXPECT_EQ(r.ErrLines()[0].rfind(c.firstLine, 0), 0u) << r.err;
    }
    // The largest seed is still a seed.
    EXPECT_EQ(RunSpectrail({"simulate", kTone, "--seed", "18446744073709551615", "--json"}).exitCode, 0);
}

// Asking for help is not a wrong word: the whole usage, every command's line, on standard output.
TEST(CommandFailuresTest, HelpAndVersionAnswerOnStandardOutputAndSucceed) {
    for (const char* ask : {"--help", "-h"}) {
        const ProcessResult r = RunSpectrail({ask});
        SCOPED_TRACE(ask);
        EXPECT_EQ(r.exitCode, 0);
        EXPECT_EQ(r.err, "");
        for (const char* command : {"bands FILE", "chart FILE", "simulate FILE", "play FILE", "library scan"}) {
            EXPECT_NE(r.out.find(command), std::string::npos) << command << "\n" << r.out;
        }
    }
    const ProcessResult version = RunSpectrail({"--version"});
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.out.rfind("spectrail ", 0), 0u) << version.out;
    EXPECT_NE(version.out.find_first_of("0123456789"), std::string::npos) << version.out;
    // A wrong word is still refused.
    EXPECT_EQ(RunSpectrail({"frobnicate"}).exitCode, 2);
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

// Started with standard descriptors closed (`>&-` in a script, a launcher that closes them):
// the data folder's lock and records must not take their numbers and receive the output. Lost
// output still fails the run with 5; a closed input or error stream costs nothing.
TEST(CommandFailuresTest, ClosedStandardDescriptorsNeverLetTheOutputIntoTheDataFolder) {
    const struct {
        const char* redirect;
        int exitCode;
        bool outputInFile;
    } cases[] = {
        {">&-", 5, false},
        {">&- 2>&-", 5, false},
        {"<&- 2>&- > OUT", 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.redirect);
        TempFolder data;
        std::string redirect = c.redirect;
        const std::string out = data.Path() + "out.txt";
        if (const size_t at = redirect.find("OUT"); at != std::string::npos) redirect.replace(at, 3, "'" + out + "'");
        const std::string command = std::string("'") + SPECTRAIL_EXE + "' simulate '" + kClicks + "' --json --data '" +
                                    data.Path() + "data' " + redirect;
        const int status = std::system(command.c_str());
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), c.exitCode);
        // The lock holds the owner's process id and nothing else; the record is the song's.
        const std::string lock = TempFolder::Read(data.Path() + "data/lock");
        EXPECT_EQ(lock.find_first_not_of("0123456789\n"), std::string::npos) << lock;
        const auto record =
            nlohmann::json::parse(TempFolder::Read(data.Path() + "data/Songs/clicks_0.5s.mp3.json"), nullptr, false);
        EXPECT_TRUE(record.is_object() && record.contains("song_path")) << record.dump();
        if (c.outputInFile) {
            EXPECT_NE(TempFolder::Read(out).find("\"saved\": true"), std::string::npos);
        }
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
