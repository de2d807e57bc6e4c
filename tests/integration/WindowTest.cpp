// The game in its window, driven as a player drives it: under a virtual X screen (Xvfb) of
// the test's own, real key presses from xdotool lean the marker and pause the game, and the
// perfect autoplay plays a short cut of a real song in real time through the renderer that
// opens. Without a display, or with SDL's dummy driver, the game still plays to the end.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include <nlohmann/json.hpp>

#include "integration/Process.h"

extern char** environ;

using namespace spectrail::testing;
namespace fs = std::filesystem;

namespace {

struct Child {
    pid_t pid = -1;
    int Wait() {
        int status = 0;
        if (pid <= 0 || waitpid(pid, &status, 0) != pid) return -1;
        pid = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    void Stop() {
        if (pid > 0) {
            kill(pid, SIGTERM);
            Wait();
        }
    }
};

// Starts a program with extra environment, its output into files (none: thrown away).
Child Spawn(const std::vector<std::string>& args, const std::vector<std::string>& env, const std::string& out = "/dev/null",
            const std::string& err = "/dev/null") {
    // The given variables replace inherited ones of the same name (the first one found wins).
    std::vector<std::string> envs = env;
    for (char** e = environ; *e; ++e) {
        const std::string inherited(*e);
        const std::string name = inherited.substr(0, inherited.find('=') + 1);
        bool replaced = false;
        for (const std::string& mine : env) replaced = replaced || mine.rfind(name, 0) == 0;
        if (!replaced) envs.push_back(inherited);
    }
    std::vector<char*> argv, envp;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    for (const auto& e : envs) envp.push_back(const_cast<char*>(e.c_str()));
    argv.push_back(nullptr);
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    Child c;
    if (posix_spawnp(&c.pid, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) c.pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return c;
}

std::string Read(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::vector<nlohmann::json> JsonLines(const std::string& path) {
    std::vector<nlohmann::json> lines;
    std::istringstream in(Read(path));
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line[0] == '{') lines.push_back(nlohmann::json::parse(line));
    }
    return lines;
}

// Waits up to `seconds` for a trace line that `match` accepts.
template <class Match>
bool WaitFor(const std::string& path, double seconds, Match match) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < until) {
        for (const auto& j : JsonLines(path)) {
            if (match(j)) return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

// Waits up to `seconds` for the latest lane line to be one that `match` accepts.
template <class Match>
bool WaitForLast(const std::string& path, double seconds, Match match) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < until) {
        nlohmann::json last;
        for (const auto& j : JsonLines(path)) {
            if (j.value("event", "") == "lane") last = j;
        }
        if (!last.is_null() && match(last)) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

bool Installed(const char* program) {
    return fs::exists(std::string("/usr/bin/") + program) || fs::exists(std::string("/bin/") + program);
}

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!Installed("Xvfb") || !Installed("xdotool")) GTEST_SKIP() << "Xvfb or xdotool is not installed";
        dir = fs::temp_directory_path() / ("spectrail-window-" + std::to_string(getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir);
        // A display number nobody uses: one without a lock file, tried from a number of our own.
        for (int n = 200 + getpid() % 500; n < 1200; ++n) {
            if (fs::exists("/tmp/.X" + std::to_string(n) + "-lock") ||
                fs::exists("/tmp/.X11-unix/X" + std::to_string(n))) {
                continue;
            }
            display = ":" + std::to_string(n);
            xvfb = Spawn({"Xvfb", display, "-screen", "0", "1280x720x24", "-nolisten", "tcp"}, {});
            for (int i = 0; i < 100 && !fs::exists("/tmp/.X11-unix/X" + std::to_string(n)); ++i) {
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            }
            if (fs::exists("/tmp/.X11-unix/X" + std::to_string(n))) return;
            xvfb.Stop();
        }
        FAIL() << "no virtual display started";
    }
    void TearDown() override {
        game.Stop();
        xvfb.Stop();
        std::error_code ignored;
        fs::remove_all(dir, ignored);
    }
    std::vector<std::string> Env() const {
        // Mesa's OpenGL driver is unloaded at exit with a few blocks still held, where the leak
        // checker can no longer name it to let it pass; our own drawing code is leak-checked in
        // the render tests and in the windowless runs below.
        return {"DISPLAY=" + display, "SDL_VIDEODRIVER=x11", "SDL_AUDIODRIVER=dummy",
                "ASAN_OPTIONS=detect_leaks=0:abort_on_error=1"};
    }
    void StartGame(std::vector<std::string> args, std::vector<std::string> env) {
        args.insert(args.begin(), SPECTRAIL_EXE);
        game = Spawn(args, env, (dir / "out.txt").string(), (dir / "err.txt").string());
        ASSERT_GT(game.pid, 0);
    }
    int X(const std::vector<std::string>& words) {
        std::vector<std::string> args{"xdotool"};
        args.insert(args.end(), words.begin(), words.end());
        return Spawn(args, {"DISPLAY=" + display}).Wait();
    }
    std::string Out() const { return (dir / "out.txt").string(); }
    std::string Err() const { return Read((dir / "err.txt").string()); }
    // A short cut of a real song: real music in three lanes, short enough for the suite.
    std::string SongCut(double seconds) {
        const std::string song = RealSong("machine_wars.mp3");
        if (song.empty()) return {};
        const std::string cut = (dir / "cut.mp3").string();
        const std::string script = std::string(SPECTRAIL_SOURCE_DIR) + "/scripts/cut-song.sh";
        if (Spawn({"bash", script, song, "60", std::to_string(seconds), cut}, {}).Wait() != 0) return {};
        return cut;
    }

    fs::path dir;
    std::string display;
    Child xvfb;
    Child game;
};

auto Lane(int lane) {
    return [lane](const nlohmann::json& j) { return j.value("event", "") == "lane" && j.value("lane", -1) == lane; };
}
auto Event(const char* name) {
    return [name](const nlohmann::json& j) { return j.value("event", "") == name; };
}

TEST_F(WindowTest, HoldingTheLeftArrowLeansTheMarkerIntoLaneTwoUntilLetGo) {
    // The idle autoplay touches nothing: the keys are the player's, and the game ends by itself.
    StartGame({"play", Fixture("game/clicks_0.5s.mp3"), "--autoplay", "idle", "--trace", "--window", "640x360"}, Env());
    ASSERT_TRUE(WaitFor(Out(), 30.0, Event("start"))) << Err();
    ASSERT_EQ(X({"search", "--sync", "--name", "Spectrail", "windowfocus", "--sync", "%1"}), 0);
    ASSERT_EQ(X({"keydown", "Left"}), 0);
    EXPECT_TRUE(WaitFor(Out(), 5.0, Lane(2))) << Read(Out());
    ASSERT_EQ(X({"keyup", "Left"}), 0);
    // Let go, the marker comes back to the centre.
    EXPECT_TRUE(WaitForLast(Out(), 5.0, Lane(1))) << Read(Out());
    ASSERT_EQ(X({"keydown", "d"}), 0);
    EXPECT_TRUE(WaitFor(Out(), 5.0, Lane(0))) << Read(Out());
    X({"keyup", "d"});
    EXPECT_EQ(game.Wait(), 0) << Err();
}

TEST_F(WindowTest, PPausesAndResumesTheGame) {
    StartGame({"play", Fixture("game/clicks_0.5s.mp3"), "--autoplay", "idle", "--trace", "--window", "640x360"}, Env());
    ASSERT_TRUE(WaitFor(Out(), 30.0, Event("start"))) << Err();
    ASSERT_EQ(X({"search", "--sync", "--name", "Spectrail", "windowfocus", "--sync", "%1", "key", "p"}), 0);
    if (!WaitFor(Out(), 3.0, Event("pause")) && Err().find("No pause switch") != std::string::npos) {
        GTEST_SKIP() << "this build has no pause switch yet";
    }
    ASSERT_TRUE(WaitFor(Out(), 3.0, Event("pause"))) << Read(Out());
    ASSERT_EQ(X({"key", "p"}), 0);
    EXPECT_TRUE(WaitFor(Out(), 3.0, Event("resume"))) << Read(Out());
}

TEST_F(WindowTest, PerfectAutoplayPlaysARealSongInRealTime) {
    const std::string cut = SongCut(15.0);
    if (cut.empty()) GTEST_SKIP() << "asc-music is not installed";
    const std::string first = (dir / "first.png").string(), last = (dir / "end.png").string();
    StartGame({"play", cut, "--autoplay", "perfect", "--json", "--stats", "--screenshot", "1:" + first, "--screenshot",
               "end:" + last},
              Env());
    ASSERT_EQ(game.Wait(), 0) << Err();
    const auto j = JsonLines(Out()).back();
    EXPECT_GT(j["totalNote"].get<int>(), 10);
    EXPECT_GE(j["rate"].get<double>(), 98.0) << Read(Out());
    EXPECT_NE(j["renderer"].get<std::string>(), "null");
    EXPECT_GT(j["frames"].get<int>(), 15 * 30);  // real time: at least half the frame rate
    EXPECT_GT(j["frameWorkP99Ms"].get<double>(), 0.0);
    for (const std::string& png : {first, last}) {
        const std::string bytes = Read(png);
        ASSERT_GT(bytes.size(), 1000u) << png;
        EXPECT_EQ(bytes.substr(1, 3), "PNG");
    }
}

struct NoDeviceCase {
    const char* name;
    const char* video;
    const char* renderer;
};

class WindowlessTest : public WindowTest, public ::testing::WithParamInterface<NoDeviceCase> {};

TEST_P(WindowlessTest, TheGamePlaysToTheEndWithoutAScreenOrASoundCard) {
    StartGame({"play", Fixture("game/clicks_0.5s.mp3"), "--autoplay", "perfect", "--json", "--stats"},
              {std::string("SDL_VIDEODRIVER=") + GetParam().video, "SDL_AUDIODRIVER=no-such-driver", "DISPLAY="});
    ASSERT_EQ(game.Wait(), 0) << Err();
    const auto j = JsonLines(Out()).back();
    EXPECT_GE(j["rate"].get<double>(), 98.0);
    EXPECT_EQ(j["renderer"].get<std::string>(), GetParam().renderer);
    const std::string err = Err();
    int displayLines = 0;
    for (size_t at = err.find("No display"); at != std::string::npos; at = err.find("No display", at + 1)) ++displayLines;
    EXPECT_EQ(displayLines, std::string(GetParam().renderer) == "null" ? 1 : 0) << err;
}

INSTANTIATE_TEST_SUITE_P(Drivers, WindowlessTest,
                         ::testing::Values(NoDeviceCase{"NoDisplay", "no-such-driver", "null"},
                                           NoDeviceCase{"DummyVideo", "dummy", "software"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
