// The data folder as the real binary opens it: one copy of the game owns it at a time, paired
// runs keep the better score, an empty folder name is refused, a new folder's log keeps every
// line, and a throwaway folder is gone after SIGINT or SIGTERM.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include <nlohmann/json.hpp>

#include "integration/Process.h"
#include "platform/storage/FolderLock.h"
#include "platform/storage/TempFolder.h"

using namespace spectrail::testing;
using platform::storage::FolderLock;
namespace fs = std::filesystem;

namespace {

const std::string kClicks = Fixture("game/clicks_0.5s.mp3");

int StoredScore(const std::string& dataDir) {
    const std::string text = TempFolder::Read(dataDir + "Songs/clicks_0.5s.mp3.json");
    return nlohmann::json::parse(text)["song_score"].get<int>();
}

std::vector<std::string> Simulate(const std::string& dataDir, const std::string& autoplay) {
    return {"simulate", kClicks, "--autoplay", autoplay, "--data", dataDir, "--json"};
}

}  // namespace

TEST(DataFolderOwnershipTest, CopyFacingAnOwnedFolderSaysSoInOneLineAndExitsNonZero) {
    TempFolder data;
    FolderLock owner;  // this test process plays the copy that got there first
    ASSERT_EQ(owner.Acquire(data.Path(), std::chrono::milliseconds(0)), FolderLock::Result::Acquired);

    const ProcessResult r = RunSpectrail(Simulate(data.Path(), "perfect"));
    EXPECT_EQ(r.exitCode, 4);
    EXPECT_EQ(r.out, "");
    ASSERT_EQ(r.ErrLines().size(), 1u) << r.err;
    EXPECT_EQ(r.ErrLines()[0], "Another copy of Spectrail is using the data folder " + data.Path() + " (process " +
                                   std::to_string(getpid()) + ")");
    // It neither played nor wrote: no record, and the owner's log is untouched.
    EXPECT_FALSE(fs::exists(data.Path() + "Songs"));
    EXPECT_FALSE(fs::exists(data.Path() + "log.txt"));
}

// The player's game in its window (on SDL's dummy video driver), started twice on one folder:
// the first plays on, the second says so in one line and exits at once, before any window.
TEST(DataFolderOwnershipTest, SecondWindowedGameOnTheSameFolderSaysSoAndExits) {
    TempFolder data;
    RunningSpectrail first =
        StartSpectrail({"--data", data.Path()}, {"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy"});
    const std::string lockFile = data.Path() + FolderLock::FILE_NAME;
    const std::string owner = std::to_string(first.pid) + "\n";
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (TempFolder::Read(lockFile) != owner && std::chrono::steady_clock::now() < giveUp) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_EQ(TempFolder::Read(lockFile), owner) << "the first game never took the folder";

    for (const std::vector<std::string>& second :
         {std::vector<std::string>{"--data", data.Path()}, {"play", kClicks, "--data", data.Path()}}) {
        const ProcessResult r = RunSpectrail(second);
        EXPECT_EQ(r.exitCode, 4) << second[0];
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.ErrLines(), std::vector<std::string>{"Another copy of Spectrail is using the data folder " +
                                                         data.Path() + " (process " + std::to_string(first.pid) + ")"});
    }
    EXPECT_EQ(waitpid(first.pid, nullptr, WNOHANG), 0) << "the first game stopped";
    kill(first.pid, SIGKILL);
    first.Wait();
}

// Each pair starts on a fresh folder, the weak run first in half of the pairs; whichever saves
// last, the perfect score must be what stays.
TEST(DataFolderOwnershipTest, FiftyPairedRunsKeepTheBetterScoreEveryTime) {
    const ProcessResult perfect = RunSpectrail({"simulate", kClicks, "--json"});
    const int best = nlohmann::json::parse(perfect.OutLines().back())["score"].get<int>();
    ASSERT_GT(best, 0);
    for (int pair = 0; pair < 50; ++pair) {
        TempFolder data;
        const bool weakFirst = pair % 2 == 0;
        RunningSpectrail a = StartSpectrail(Simulate(data.Path(), weakFirst ? "idle" : "perfect"));
        RunningSpectrail b = StartSpectrail(Simulate(data.Path(), weakFirst ? "perfect" : "idle"));
        ASSERT_EQ(a.Wait(), 0) << "pair " << pair;
        ASSERT_EQ(b.Wait(), 0) << "pair " << pair;
        ASSERT_EQ(StoredScore(data.Path()), best) << "pair " << pair;
    }
}

TEST(DataFolderOwnershipTest, EmptyDataFolderNameIsRefusedBeforeAnythingIsWritten) {
    TempFolder cwd;
    const fs::path before = fs::current_path();
    fs::current_path(cwd.Path());
    const ProcessResult r = RunSpectrail({"simulate", kClicks, "--data", ""});
    fs::current_path(before);
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.ErrLines().size(), 1u) << r.err;
    EXPECT_TRUE(fs::is_empty(cwd.Path())) << "something was written into the working folder";
}

TEST(DataFolderOwnershipTest, FirstRunIntoANewFolderKeepsEveryLogLine) {
    TempFolder parent;
    const std::string data = parent.Path() + "new/data/";
    const ProcessResult r = RunSpectrail(Simulate(data, "perfect"));
    ASSERT_EQ(r.exitCode, 0) << r.err;
    ASSERT_FALSE(r.err.empty());
    // Everything the game logged went to stderr and to the folder's log, line for line.
    EXPECT_EQ(TempFolder::Read(data + "log.txt"), r.err);
}

class ThrowawayRunSignalTest : public ::testing::TestWithParam<int> {};

TEST_P(ThrowawayRunSignalTest, StoppedRunLeavesNoThrowawayFolder) {
    const std::string song = RealSong("frontiers.mp3");
    if (song.empty()) GTEST_SKIP() << "asc-music is not installed";
    TempFolder temp;  // the run's temporary folder, so its throwaway folder is easy to find
    RunningSpectrail run = StartSpectrail({"simulate", song, "--json"}, {"TMPDIR=" + temp.Path()});
    // The throwaway folder is made before the song is decoded; a real song takes long enough
    // to decode and play that the signal lands while the game runs.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (fs::is_empty(temp.Path()) && std::chrono::steady_clock::now() < giveUp) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_FALSE(fs::is_empty(temp.Path()));
    kill(run.pid, GetParam());
    EXPECT_EQ(run.Wait(), 128 + GetParam());
    EXPECT_TRUE(fs::is_empty(temp.Path())) << fs::directory_iterator(temp.Path())->path();
}

INSTANTIATE_TEST_SUITE_P(StopSignals, ThrowawayRunSignalTest, ::testing::Values(SIGINT, SIGTERM),
                         [](const auto& info) { return std::string(info.param == SIGINT ? "SIGINT" : "SIGTERM"); });
