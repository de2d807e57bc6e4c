// The game in its window, driven as a player drives it: under a virtual X screen (Xvfb) of
// the test's own, real key presses from xdotool lean the marker and pause the game, real
// mouse presses on the screen's halves lean it in touch play, and the perfect autoplay plays a
// short cut of a real song in real time through the renderer that opens. Without a display, or
// with SDL's dummy driver, the game still plays to the end.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <thread>

#include <nlohmann/json.hpp>

#include "integration/Process.h"
#include "integration/VirtualDisplay.h"

using namespace spectrail::testing;
namespace fs = std::filesystem;

namespace {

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

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!VirtualDisplay::Installed()) GTEST_SKIP() << "Xvfb or xdotool is not installed";
        dir = fs::temp_directory_path() / ("spectrail-window-" + std::to_string(getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir);
        screen = std::make_unique<VirtualDisplay>();
        ASSERT_FALSE(screen->Name().empty()) << "no virtual display started";
    }
    void TearDown() override {
        game.Stop();
        screen.reset();
        std::error_code ignored;
        fs::remove_all(dir, ignored);
    }
    std::vector<std::string> Env() const {
        // Mesa's OpenGL driver is unloaded at exit with a few blocks still held, where the leak
        // checker can no longer name it to let it pass; our own drawing code is leak-checked in
        // the render tests and in the windowless runs below.
        return {screen->Env(), "SDL_VIDEODRIVER=x11", "SDL_AUDIODRIVER=dummy",
                "ASAN_OPTIONS=detect_leaks=0:abort_on_error=1"};
    }
    void StartGame(std::vector<std::string> args, std::vector<std::string> env) {
        args.insert(args.begin(), SPECTRAIL_EXE);
        game = Spawn(args, env, (dir / "out.txt").string(), (dir / "err.txt").string());
        ASSERT_GT(game.pid, 0);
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
    std::unique_ptr<VirtualDisplay> screen;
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
    ASSERT_TRUE(screen->Xdotool({"search", "--sync", "--name", "Spectrail", "windowfocus", "--sync", "%1"}));
    ASSERT_TRUE(screen->Xdotool({"keydown", "Left"}));
    EXPECT_TRUE(WaitFor(Out(), 5.0, Lane(2))) << Read(Out());
    ASSERT_TRUE(screen->Xdotool({"keyup", "Left"}));
    // Let go, the marker comes back to the centre.
    EXPECT_TRUE(WaitForLast(Out(), 5.0, Lane(1))) << Read(Out());
    ASSERT_TRUE(screen->Xdotool({"keydown", "d"}));
    EXPECT_TRUE(WaitFor(Out(), 5.0, Lane(0))) << Read(Out());
    screen->Xdotool({"keyup", "d"});
    EXPECT_EQ(game.Wait(), 0) << Err();
}

// A key the player bound in the options leans as the arrows do: J for right, held with a real
// X key press in a player's game, which reads its settings from the data folder.
TEST_F(WindowTest, AReboundKeyLeansTheMarker) {
    const fs::path data = dir / "data";
    fs::create_directories(data);
    std::ofstream(data / "settings.json") << R"({"keyLeanRight": "J"})";
    StartGame({"play", Fixture("game/clicks_0.5s.mp3"), "--trace", "--data", data.string(), "--window", "640x360"},
              Env());
    ASSERT_TRUE(WaitFor(Out(), 30.0, Event("start"))) << Err();
    ASSERT_TRUE(screen->Xdotool({"search", "--sync", "--name", "Spectrail", "windowfocus", "--sync", "%1"}));
    ASSERT_TRUE(screen->Xdotool({"keydown", "j"}));
    EXPECT_TRUE(WaitFor(Out(), 5.0, Lane(0))) << Read(Out());
    ASSERT_TRUE(screen->Xdotool({"keyup", "j"}));
    EXPECT_TRUE(WaitForLast(Out(), 5.0, Lane(1))) << Read(Out());
    kill(game.pid, SIGTERM);
    EXPECT_EQ(game.WaitUpTo(10.0), 0) << Err();
}

// Touch play on a desktop: the screen's halves are the side controls. Real X button presses
// (a mouse is a pointer like a finger) hold the right half, let go, then hold the left half;
// the Pause button up top and the pause's Finish end the game.
TEST_F(WindowTest, InTouchPlayHoldingAHalfOfTheScreenLeansThatWay) {
    // The whole screen, so the window's pixels are the screen's.
    StartGame({"play", Fixture("game/clicks_0.5s.mp3"), "--autoplay", "idle", "--touch", "--trace", "--json"}, Env());
    ASSERT_TRUE(WaitFor(Out(), 30.0, Event("start"))) << Err();
    ASSERT_TRUE(screen->Xdotool({"search", "--sync", "--name", "Spectrail", "windowfocus", "--sync", "%1"}));
    ASSERT_TRUE(screen->Xdotool({"mousemove", "960", "440", "mousedown", "1"}));
    EXPECT_TRUE(WaitFor(Out(), 5.0, Lane(0))) << Read(Out());
    ASSERT_TRUE(screen->Xdotool({"mouseup", "1"}));
    EXPECT_TRUE(WaitForLast(Out(), 5.0, Lane(1))) << Read(Out());
    ASSERT_TRUE(screen->Xdotool({"mousemove", "320", "440", "mousedown", "1"}));
    EXPECT_TRUE(WaitFor(Out(), 5.0, Lane(2))) << Read(Out());
    screen->Xdotool({"mouseup", "1"});
    // Touch play's Pause button up top, then the pause's own Finish: the game ends at once.
    ASSERT_TRUE(screen->Xdotool({"mousemove", "1126", "158", "click", "1"}));
    EXPECT_TRUE(WaitFor(Out(), 3.0, Event("pause"))) << Read(Out());
    ASSERT_TRUE(screen->Xdotool({"mousemove", "742", "490", "click", "1"}));
    EXPECT_TRUE(WaitFor(Out(), 3.0, Event("over"))) << Read(Out());
    EXPECT_EQ(game.Wait(), 0) << Err();
    // Ended early: fewer notes than the 40 clicks of the whole track came down it.
    EXPECT_LT(JsonLines(Out()).back()["totalNote"].get<int>(), 40) << Read(Out());
}

TEST_F(WindowTest, PPausesAndTheOverlaysGoOnResumesTheGame) {
    // The whole screen, so the window's pixels are the screen's.
    StartGame({"play", Fixture("game/clicks_0.5s.mp3"), "--autoplay", "idle", "--trace"}, Env());
    ASSERT_TRUE(WaitFor(Out(), 30.0, Event("start"))) << Err();
    ASSERT_TRUE(
        screen->Xdotool({"search", "--sync", "--name", "Spectrail", "windowfocus", "--sync", "%1", "key", "p"}));
    ASSERT_TRUE(WaitFor(Out(), 3.0, Event("pause"))) << Read(Out());
    // The overlay's Go on button, clicked with the real mouse while everything else is frozen.
    ASSERT_TRUE(screen->Xdotool({"mousemove", "538", "490", "click", "1"}));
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

// Another program destroys the window (as `xdotool windowclose` does; a window manager may do
// it to a window it deems hung): the X server's word that the window is gone must not kill the
// process mid-frame. The game ends as on a stop signal, with its exit code 0 and its stats line,
// in a song as in the menu.
TEST_F(WindowTest, AWindowDestroyedFromOutsideEndsTheGameCleanlyWithItsStats) {
    const struct {
        const char* name;
        std::vector<std::string> args;
        const char* statsKey;  // a key of the line printed at the end
    } cases[] = {
        {"play",
         {"play", Fixture("game/clicks_0.5s.mp3"), "--autoplay", "idle", "--json", "--stats"},
         "outputLatencyMs"},
        {"menu", {"--data", (dir / "data").string(), "--stats"}, "frameWorkP99Ms"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(Out());
        StartGame(c.args, Env());
        const std::string window = screen->WaitForWindow("Spectrail", 30.0);
        ASSERT_FALSE(window.empty()) << Err();
        // A few frames drawn first, so the window is in the middle of its life.
        std::this_thread::sleep_for(std::chrono::seconds(1));
        ASSERT_TRUE(screen->Xdotool({"windowclose", window}));
        const int code = game.WaitUpTo(10.0);
        EXPECT_EQ(code, 0) << Err();
        const auto lines = JsonLines(Out());
        ASSERT_FALSE(lines.empty()) << Err();
        EXPECT_TRUE(lines.back().contains(c.statsKey)) << Read(Out());
        EXPECT_GT(lines.back()["frames"].get<int>(), 0);
        EXPECT_EQ(Err().find("X Error"), std::string::npos) << Err();
        game.Stop();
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
    for (size_t at = err.find("No display"); at != std::string::npos; at = err.find("No display", at + 1))
        ++displayLines;
    EXPECT_EQ(displayLines, std::string(GetParam().renderer) == "null" ? 1 : 0) << err;
}

INSTANTIATE_TEST_SUITE_P(Drivers, WindowlessTest,
                         ::testing::Values(NoDeviceCase{"NoDisplay", "no-such-driver", "null"},
                                           NoDeviceCase{"DummyVideo", "dummy", "software"}),
                         [](const auto& info) { return std::string(info.param.name); });

// Where the screen offers no graphics card (Xvfb has none), a screen the software renderer keeps
// up with in full screen gets it, a bigger one OpenGL on the CPU; SDL_RENDER_DRIVER overrides.
struct ScreenCase {
    const char* name;
    int width, height;
    const char* driver;  // SDL_RENDER_DRIVER, or "" for the game's own choice
    const char* renderer;
};

class RendererChoiceTest : public WindowTest, public ::testing::WithParamInterface<ScreenCase> {};

TEST_P(RendererChoiceTest, TheGameDrawsWithTheRendererItsScreenKeepsUpWith) {
    screen = std::make_unique<VirtualDisplay>(GetParam().width, GetParam().height);
    ASSERT_FALSE(screen->Name().empty()) << "no virtual display started";
    std::vector<std::string> env = Env();
    if (*GetParam().driver) env.push_back(std::string("SDL_RENDER_DRIVER=") + GetParam().driver);
    StartGame({"play", Fixture("game/clicks_0.5s_12s.mp3"), "--autoplay", "perfect", "--json", "--stats"}, env);
    ASSERT_EQ(game.Wait(), 0) << Err();
    const auto j = JsonLines(Out()).back();
    EXPECT_EQ(j["renderer"].get<std::string>(), GetParam().renderer);
    EXPECT_GE(j["rate"].get<double>(), 98.0);
}

INSTANTIATE_TEST_SUITE_P(Screens, RendererChoiceTest,
                         ::testing::Values(ScreenCase{"Small", 1280, 720, "", "software"},
                                           ScreenCase{"FullHd", 1920, 1080, "", "opengl"},
                                           ScreenCase{"SmallAskedForOpenGl", 1280, 720, "opengl", "opengl"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

// A player's game at HARD, with real keys and a real mouse: holding Left on purpose catches the
// left lane's notes and misses the others, and every judged note shows (a trace line for each
// mark on screen, hits and misses both); R on the pause starts the song afresh at HARD, the
// pause's Finish opens the result panel, and its Retry button starts it again. The finished game
// stored its best at HARD; a MEDIUM game then adds a best of its own beside it.
TEST_F(WindowTest, APlayerMissesOnPurposeSeesEveryNoteAndRetriesFromThePauseAndTheResult) {
    const std::string data = (dir / "data").string();
    StartGame({"play", Fixture("game/clicks_0.5s.mp3"), "--difficulty", "HARD", "--trace", "--json", "--data", data},
              Env());
    ASSERT_TRUE(WaitFor(Out(), 30.0, Event("start"))) << Err();
    ASSERT_TRUE(screen->Xdotool({"search", "--sync", "--name", "Spectrail", "windowfocus", "--sync", "%1"}));
    ASSERT_TRUE(screen->Xdotool({"keydown", "Left"}));
    const auto judged = [](const char* kind) {
        return [kind](const nlohmann::json& j) { return j.value("event", "") == kind && j.contains("lane"); };
    };
    EXPECT_TRUE(WaitFor(Out(), 20.0, judged("miss"))) << Read(Out());
    EXPECT_TRUE(WaitFor(Out(), 20.0, judged("hit"))) << Read(Out());
    ASSERT_TRUE(screen->Xdotool({"keyup", "Left"}));
    for (const auto& j : JsonLines(Out())) {
        if (j.value("event", "") == "hit") {
            EXPECT_EQ(j["lane"], 2) << "only the held lane is caught: " << j;
        }
    }

    // The pause, then R: the same song again from its start.
    ASSERT_TRUE(screen->Xdotool({"key", "p"}));
    ASSERT_TRUE(WaitFor(Out(), 3.0, Event("pause"))) << Read(Out());
    ASSERT_TRUE(screen->Xdotool({"key", "r"}));
    ASSERT_TRUE(WaitFor(Out(), 5.0, Event("retry"))) << Read(Out());
    const auto starts = [&] {
        int n = 0;
        for (const auto& j : JsonLines(Out())) n += j.value("event", "") == "start";
        return n;
    };
    const auto waitForStarts = [&](int n) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (starts() < n && std::chrono::steady_clock::now() < until) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return starts() >= n;
    };
    ASSERT_TRUE(waitForStarts(2)) << Read(Out());

    // Some notes into the second game, the pause's Finish: the result panel, then its Retry.
    ASSERT_TRUE(screen->Xdotool({"keydown", "Left", "sleep", "9", "keyup", "Left"}));
    ASSERT_TRUE(screen->Xdotool({"key", "p"}));
    ASSERT_TRUE(screen->Xdotool({"sleep", "0.5", "mousemove", "742", "490", "click", "1"}));
    ASSERT_TRUE(WaitFor(Out(), 5.0, Event("over"))) << Read(Out());
    const fs::path bests = fs::path(data) / "Songs" / "clicks_0.5s.mp3.bests";
    ASSERT_TRUE(fs::exists(bests)) << "the finished game's best";
    const auto stored = nlohmann::json::parse(Read(bests));
    ASSERT_TRUE(stored.contains("HARD")) << stored;
    EXPECT_FALSE(stored.contains("MEDIUM")) << stored;
    ASSERT_TRUE(screen->Xdotool({"sleep", "1", "mousemove", "794", "518", "click", "1"}));  // Retry (0.62, 0.72)
    ASSERT_TRUE(waitForStarts(3)) << Read(Out());
    const std::vector<nlohmann::json> lines = JsonLines(Out());
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(), Event("retry")), 2) << Read(Out());
    kill(game.pid, SIGTERM);
    EXPECT_EQ(game.WaitUpTo(10.0), 0) << Err();

    // The same song at MEDIUM: its own best, beside HARD's, which stays.
    StartGame({"play", Fixture("game/clicks_0.5s.mp3"), "--difficulty", "MEDIUM", "--autoplay", "idle", "--data", data,
               "--json"},
              Env());
    ASSERT_EQ(game.WaitUpTo(90.0), 0) << Err();
    const auto both = nlohmann::json::parse(Read(bests));
    ASSERT_TRUE(both.contains("MEDIUM")) << both;
    EXPECT_EQ(both["HARD"], stored["HARD"]);
    EXPECT_NE(both["MEDIUM"]["score"], both["HARD"]["score"]) << both;
}
