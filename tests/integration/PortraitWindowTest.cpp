// The game on a phone-shaped window, 412 x 915 pixels held upright, under a virtual X screen of
// that shape driven by real X input: every press lands where the upright layout draws the
// button (720 points across, 0.572 pixels each) and leads where it should: "+ Add Songs" asks
// for the music folder, Yes opens the album browser, a tap on its first row adds the song,
// Close and the song's name open the play box, Play starts the game, and the pause's Finish and
// the result's Back to Menu bring the player back to the list, where the song plays again.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>

#include <nlohmann/json.hpp>

#include "integration/VirtualDisplay.h"

using namespace spectrail::testing;
namespace fs = std::filesystem;

namespace {

constexpr int WIDTH = 412;
constexpr int HEIGHT = 915;

// Where the upright layout puts each button, in pixels of the 412 x 915 window: points from the
// layout (the window is 720 x 1599 points) times 412 / 720.
struct Place {
    int x, y;
};
constexpr Place ADD_SONGS{337, 29};       // 130 points in from the right, 50 down
constexpr Place CONSENT_YES{280, 538};    // right of the middle, under the message
constexpr Place FIRST_SONG{206, 165};     // the album browser's first row, under the search box
constexpr Place BROWSER_CLOSE{357, 66};   // the browser panel's top right
constexpr Place FIRST_ROW_NAME{244, 214}; // the song list's first row, its name's line
constexpr Place PLAY{206, 532};           // the play box's Play, under the cover
constexpr Place PAUSE_FINISH{265, 532};   // the pause's Finish, right of Go on
constexpr Place BACK_TO_MENU{206, 548};   // the result card's button

bool WaitUntil(double seconds, const std::function<bool()>& done) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < until) {
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return done();
}

class PortraitWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!VirtualDisplay::Installed()) GTEST_SKIP() << "Xvfb or xdotool is not installed";
        dir = fs::temp_directory_path() / ("spectrail-portrait-window-" + std::to_string(getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir / "music");
        fs::copy_file(fs::path(SPECTRAIL_BINARY_DIR) / "fixtures/menu/Click Parade.mp3", dir / "music/Click Parade.mp3");
    }
    void TearDown() override {
        game.Stop();
        if (!HasFailure()) fs::remove_all(dir);
    }
    nlohmann::json Record() const {
        const fs::path file = dir / "data/Songs/Click Parade.mp3.json";
        if (!fs::exists(file)) return nullptr;
        return nlohmann::json::parse(Read(file), nullptr, false);
    }
    int64_t LastPlayed() const {
        const nlohmann::json r = Record();
        return r.is_object() ? r.value("song_lastplayed", int64_t{-2}) : -2;
    }
    void Press(Place p) {
        ASSERT_TRUE(screen->Xdotool({"mousemove", "--window", window, std::to_string(p.x), std::to_string(p.y)}));
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        ASSERT_TRUE(screen->Xdotool({"click", "1"}));
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
    }
    std::string Log() const { return Read(dir / "data/log.txt"); }

    fs::path dir;
    std::unique_ptr<VirtualDisplay> screen;
    Child game;
    std::string window;
};

}  // namespace

TEST_F(PortraitWindowTest, TheUprightMenusButtonsWorkWhereTheyAreDrawn) {
    screen = std::make_unique<VirtualDisplay>(WIDTH, HEIGHT);
    ASSERT_FALSE(screen->Name().empty()) << "no virtual display started";
    game = Spawn({SPECTRAIL_EXE, "--data", (dir / "data").string(), "--music", (dir / "music").string(), "--window",
                  std::to_string(WIDTH) + "x" + std::to_string(HEIGHT)},
                 {screen->Env(), "SDL_AUDIODRIVER=dummy"}, (dir / "out.txt").string(), (dir / "err.txt").string());
    window = screen->WaitForWindow("Spectrail", 20.0);
    ASSERT_FALSE(window.empty()) << Read(dir / "err.txt");
    ASSERT_TRUE(screen->Xdotool({"windowmove", window, "0", "0"}));
    std::this_thread::sleep_for(std::chrono::seconds(1));
    Press({WIDTH / 2, HEIGHT / 2});  // skips the splash
    ASSERT_TRUE(WaitUntil(15.0, [&] { return Log().find("Banner Loaded!") != std::string::npos; })) << Log();
    std::this_thread::sleep_for(std::chrono::milliseconds(2500));

    // The first press asks; Yes opens the browser at once or, if not, the button does.
    Press(ADD_SONGS);
    Press(CONSENT_YES);
    ASSERT_TRUE(WaitUntil(20.0, [&] {
        Press(FIRST_SONG);
        if (Record().is_object()) return true;
        Press(ADD_SONGS);  // a browser that did not open yet
        return Record().is_object();
    })) << Log();
    EXPECT_EQ(LastPlayed(), 0);

    Press(BROWSER_CLOSE);
    Press(FIRST_ROW_NAME);
    Press(PLAY);
    ASSERT_TRUE(WaitUntil(15.0, [&] { return LastPlayed() > 0; })) << Log();
    const int64_t firstPlay = LastPlayed();

    // In the game: Escape pauses, and the pause's Finish ends it with the result panel.
    std::this_thread::sleep_for(std::chrono::seconds(3));
    ASSERT_TRUE(screen->Xdotool({"key", "--window", window, "Escape"}));
    std::this_thread::sleep_for(std::chrono::milliseconds(600));
    Press(PAUSE_FINISH);
    // The result's button leads back to the list, where the song's name and Play start it again
    // (a house ad may open over the result: Escape closes it first).
    bool again = false;
    for (int attempt = 0; attempt < 4 && !again; ++attempt) {
        std::this_thread::sleep_for(std::chrono::seconds(2));
        Press(BACK_TO_MENU);
        std::this_thread::sleep_for(std::chrono::seconds(3));
        Press(FIRST_ROW_NAME);
        Press(PLAY);
        again = WaitUntil(6.0, [&] { return LastPlayed() > firstPlay; });
        if (!again) {
            ASSERT_TRUE(screen->Xdotool({"key", "--window", window, "Escape"}));
        }
    }
    EXPECT_TRUE(again) << Log();
}
