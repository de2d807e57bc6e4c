// A stop signal ends the game in its window at once, whatever is on the screen: the real
// binary on SDL's dummy video and audio drivers, signalled by this test as a shell's kill or
// Ctrl-C would. The menu's quit dialog guards the window's close button, not the signals.
#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "integration/Process.h"
#include "integration/VirtualDisplay.h"

using namespace spectrail::testing;
namespace fs = std::filesystem;

namespace {

struct StopCase {
    const char* name;
    int signal;
    bool menu;  // the whole game, the menu up; else a player's own `play` of a song
};

class StopSignalTest : public ::testing::TestWithParam<StopCase> {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("spectrail-stop-" + std::string(GetParam().name) + "-" + std::to_string(getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir / "music");
    }
    void TearDown() override {
        game.Stop();
        if (!HasFailure()) fs::remove_all(dir);
    }
    fs::path dir;
    Child game;
};

}  // namespace

TEST_P(StopSignalTest, TheGameEndsAtOnceAndLeavesItsDataFolderUsable) {
    const std::string data = (dir / "data").string();
    std::vector<std::string> args = {SPECTRAIL_EXE, "--data", data, "--music", (dir / "music").string()};
    if (!GetParam().menu) args = {SPECTRAIL_EXE, "play", Fixture("game/clicks_0.5s.mp3"), "--data", data};
    game = Spawn(args, {"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy"}, (dir / "out.txt").string(),
                 (dir / "err.txt").string());
    ASSERT_GT(game.pid, 0);
    // Past the splash and into the menu (or into the song), where a close would be asked about.
    std::this_thread::sleep_for(std::chrono::seconds(6));
    ASSERT_EQ(game.WaitUpTo(0.0), -1) << "ended before the signal: " << Read(dir / "err.txt");
    ASSERT_EQ(kill(game.pid, GetParam().signal), 0);
    const int code = game.WaitUpTo(5.0);
    ASSERT_NE(code, -1) << "still running 5 s after the signal";
    // As a normal quit does, or as the signal does; never a crash or a failure code.
    EXPECT_TRUE(code == 0 || code == 128 + GetParam().signal) << code << "\n" << Read(dir / "err.txt");
    EXPECT_EQ(Read(dir / "err.txt").find("ERROR: AddressSanitizer"), std::string::npos);
    // The folder is free again and its records read as before.
    const ProcessResult after = RunSpectrail({"library", "songs", "--data", data});
    EXPECT_EQ(after.exitCode, 0) << after.err;
}

INSTANTIATE_TEST_SUITE_P(Signals, StopSignalTest,
                         ::testing::Values(StopCase{"TermInTheMenu", SIGTERM, true},
                                           StopCase{"IntInTheMenu", SIGINT, true},
                                           StopCase{"TermInAPlayersSong", SIGTERM, false}),
                         [](const auto& info) { return std::string(info.param.name); });
