// A person's path through the whole game in its window, under a virtual X screen driven by real
// X input (xdotool): start spectrail, open the album browser, grant the permission, search, add
// the song, select it, play it to the end holding a lean key, come back to the menu with the
// keyboard and find the song's row with its new best score. The song is ours: a 46 s click track
// (the browser lists songs over 45 s), so the game is short and has notes from start to end.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>

#include <nlohmann/json.hpp>

#include "integration/VirtualDisplay.h"

using namespace spectrail::testing;
namespace fs = std::filesystem;

namespace {

bool WaitUntil(double seconds, const std::function<bool()>& done) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < until) {
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return done();
}

class MenuWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!VirtualDisplay::Installed()) GTEST_SKIP() << "Xvfb or xdotool is not installed";
        dir = fs::temp_directory_path() / ("spectrail-menu-window-" + std::to_string(getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir / "music");
        fs::copy_file(fs::path(SPECTRAIL_BINARY_DIR) / "fixtures/menu/Click Parade.mp3", dir / "music/Click Parade.mp3");
        fs::copy_file(fs::path(SPECTRAIL_BINARY_DIR) / "fixtures/menu/track07.mp3", dir / "music/track07.mp3");
    }
    void TearDown() override {
        game.Stop();
        if (!HasFailure()) fs::remove_all(dir);
    }
    // The song's record as the game last saved it; null while there is none.
    nlohmann::json Record() const {
        const fs::path file = dir / "data/Songs/Click Parade.mp3.json";
        if (!fs::exists(file)) return nullptr;
        return nlohmann::json::parse(Read(file), nullptr, false);
    }
    int64_t Field(const char* name) const {
        const nlohmann::json r = Record();
        return r.is_object() ? r.value(name, int64_t{-2}) : -2;
    }
    // A click at a place of the 1280 x 720 window, as the mouse does it.
    void ClickAt(int x, int y) {
        ASSERT_TRUE(screen->Xdotool({"mousemove", "--window", window, std::to_string(x), std::to_string(y)}));
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        ASSERT_TRUE(screen->Xdotool({"click", "1"}));
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
    }
    void Keys(const std::vector<std::string>& keys) {
        for (const std::string& key : keys) {
            ASSERT_TRUE(screen->Xdotool({"key", "--window", window, key}));
            std::this_thread::sleep_for(std::chrono::milliseconds(250));
        }
    }
    std::string Log() const { return Read(dir / "data/log.txt"); }
    size_t Count(const std::string& line) const {
        const std::string log = Log();
        size_t n = 0;
        for (size_t at = log.find(line); at != std::string::npos; at = log.find(line, at + 1)) ++n;
        return n;
    }
    // Starts the game and skips the splash into the menu.
    void OpenMenu() {
        screen = std::make_unique<VirtualDisplay>();
        ASSERT_FALSE(screen->Name().empty()) << "no virtual display started";
        game = Spawn({SPECTRAIL_EXE, "--data", (dir / "data").string(), "--music", (dir / "music").string()},
                     {screen->Env(), "SDL_AUDIODRIVER=dummy"}, (dir / "out.txt").string(), (dir / "err.txt").string());
        window = screen->WaitForWindow("Spectrail", 20.0);
        ASSERT_FALSE(window.empty()) << Read(dir / "err.txt");
        std::this_thread::sleep_for(std::chrono::seconds(1));
        ClickAt(640, 360);
        ASSERT_TRUE(WaitUntil(15.0, [&] { return Log().find("Banner Loaded!") != std::string::npos; })) << Log();
        std::this_thread::sleep_for(std::chrono::milliseconds(2500));
    }

    fs::path dir;
    std::unique_ptr<VirtualDisplay> screen;
    Child game;
    std::string window;
};

}  // namespace

TEST_F(MenuWindowTest, APlayerAddsASongPlaysItAndSeesTheNewBestScoreOnItsRow) {
    screen = std::make_unique<VirtualDisplay>();
    ASSERT_FALSE(screen->Name().empty()) << "no virtual display started";
    game = Spawn({SPECTRAIL_EXE, "--data", (dir / "data").string(), "--music", (dir / "music").string()},
                 {screen->Env(), "SDL_AUDIODRIVER=dummy"}, (dir / "out.txt").string(), (dir / "err.txt").string());
    window = screen->WaitForWindow("Spectrail", 20.0);
    ASSERT_FALSE(window.empty()) << Read(dir / "err.txt");
    std::this_thread::sleep_for(std::chrono::seconds(1));
    // The game opens on the splash: a click skips it, and the menu fades in over two seconds.
    ClickAt(640, 360);
    ASSERT_TRUE(WaitUntil(15.0, [&] { return Log().find("Banner Loaded!") != std::string::npos; })) << Log();
    std::this_thread::sleep_for(std::chrono::milliseconds(2500));

    // The browser button first asks for the music folder; yes opens the browser straight away.
    ClickAt(1126, 50);
    ClickAt(794, 432);
    // Typing reaches the search box; the one song that matches is the first row.
    ASSERT_TRUE(screen->Xdotool({"type", "--window", window, "--delay", "60", "PARADE"}));
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    ASSERT_TRUE(WaitUntil(15.0, [&] {
        ClickAt(500, 186);
        return Record().is_object();
    })) << Log();
    EXPECT_EQ(Field("song_score"), -1);
    EXPECT_EQ(Field("song_lastplayed"), 0);

    // Closed, the list shows the new row first; its name opens the play box, and the keyboard
    // reaches Play (the first button in the box) and presses it.
    ClickAt(1140, 70);
    ClickAt(400, 222);
    Keys({"Tab", "Return"});
    ASSERT_TRUE(WaitUntil(15.0, [&] { return Field("song_lastplayed") > 0; })) << Log();
    const int64_t firstPlay = Field("song_lastplayed");

    // A held Right key arms the right lane: the notes that come on it are hits, the rest misses.
    ASSERT_TRUE(screen->Xdotool({"keydown", "--window", window, "Right"}));
    const bool over = WaitUntil(90.0, [&] { return Field("song_score") > 0; });
    screen->Xdotool({"keyup", "--window", window, "Right"});
    ASSERT_TRUE(over) << Log();
    const int64_t best = Field("song_score");
    EXPECT_GT(Record().value("song_percent", -1.0), 0.0);

    // The keyboard leaves the result screen: Tab reaches the first button (the house ad's
    // close when one was offered, else the way back to the menu) and Return presses it. Back in
    // the song list, the row is there with its record: its name opens the box again and Play
    // starts it once more.
    bool again = false;
    for (int attempt = 0; attempt < 3 && !again; ++attempt) {
        std::this_thread::sleep_for(std::chrono::seconds(2));
        Keys({"Tab", "Return"});
        std::this_thread::sleep_for(std::chrono::seconds(2));
        ClickAt(400, 222);
        Keys({"Tab", "Return"});
        again = WaitUntil(6.0, [&] { return Field("song_lastplayed") > firstPlay; });
    }
    EXPECT_TRUE(again) << Log();
    EXPECT_EQ(Field("song_score"), best);
}

// The tagged song's way in: consent opens the browser at once, its whole 40-letter title typed
// 5 ms a key finds it (a lost or doubled key finds nothing), the list and the play box name it
// by its title, and Escape takes the panels down one by one before the quit dialog, where
// Escape is No.
TEST_F(MenuWindowTest, ATaggedSongIsFoundByItsTitleAndEscapeClosesOnePanelAtATime) {
    OpenMenu();
    const std::string selected = "Selected Midnight Lanes on the Forty Letter Roads - The Test Band";
    ClickAt(1126, 50);
    ClickAt(794, 432);
    // Three quick Backspaces take back three letters typed after the title.
    ASSERT_TRUE(screen->Xdotool({"type", "--window", window, "--delay", "5", "Midnight Lanes on the Forty Letter Roads"}));
    ASSERT_TRUE(screen->Xdotool({"type", "--window", window, "--delay", "5", "xyz"}));
    ASSERT_TRUE(screen->Xdotool({"key", "--window", window, "--delay", "5", "BackSpace", "BackSpace", "BackSpace"}));
    std::this_thread::sleep_for(std::chrono::milliseconds(600));
    ClickAt(500, 186);
    ASSERT_TRUE(WaitUntil(10.0, [&] { return fs::exists(dir / "data/Songs/track07.mp3.json"); })) << Log();
    EXPECT_FALSE(fs::exists(dir / "data/Songs/Click Parade.mp3.json")) << "the search let the other song through";

    // Escape closes the browser: the list's first row is in reach and names the song by its title.
    Keys({"Escape"});
    ClickAt(400, 222);
    ASSERT_TRUE(WaitUntil(5.0, [&] { return Count(selected) == 1; })) << Log();
    // Escape closes the play box, the next opens the quit dialog, the next answers No: the row
    // answers a click again and the game runs on.
    Keys({"Escape", "Escape", "Escape"});
    ClickAt(400, 222);
    ASSERT_TRUE(WaitUntil(5.0, [&] { return Count(selected) == 2; })) << Log();
    EXPECT_TRUE(game.Running());
    // The list's own search hides the row for a text it does not hold, and shows it again.
    Keys({"Escape"});
    ClickAt(851, 90);
    ASSERT_TRUE(screen->Xdotool({"type", "--window", window, "--delay", "5", "qqq"}));
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    ClickAt(400, 222);
    EXPECT_EQ(Count(selected), 2u) << "a row that does not match was still in the list";
    ASSERT_TRUE(screen->Xdotool({"key", "--window", window, "--delay", "5", "BackSpace", "BackSpace", "BackSpace"}));
    ASSERT_TRUE(screen->Xdotool({"type", "--window", window, "--delay", "5", "forty"}));
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    ClickAt(400, 222);
    ASSERT_TRUE(WaitUntil(5.0, [&] { return Count(selected) == 3; })) << Log();
    // Quitting still works: Escape twice (the box, then the question) and Yes.
    Keys({"Escape", "Escape"});
    ClickAt(750, 425);
    EXPECT_NE(game.WaitUpTo(10.0), -1) << Log();
    EXPECT_NE(Log().find("Quitting at the player's request"), std::string::npos);
}

// Options, Keys: the lean right's key button waits for a key, and J pressed on the real keyboard
// is stored by the name the system gives it, which the game's lanes then answer to (the lean
// itself is held in PlayerInputHandlerTest). Escape takes the two panels down one at a time.
TEST_F(MenuWindowTest, AKeyBoundInTheOptionsIsStoredByItsName) {
    OpenMenu();
    ClickAt(1071, 96);   // Options
    ClickAt(450, 583);   // Keys
    ClickAt(690, 367);   // lean right's key
    Keys({"j"});
    const fs::path settings = dir / "data/settings.json";
    ASSERT_TRUE(WaitUntil(5.0, [&] {
        const nlohmann::json j = nlohmann::json::parse(Read(settings), nullptr, false);
        return j.is_object() && j.value("keyLeanRight", "") == "J";
    })) << Read(settings);
    // Escape closes Keys, then Options, and not the menu: + Add Songs answers a click after them
    // (the consent dialog comes up and its Yes is kept).
    Keys({"Escape", "Escape"});
    ClickAt(1126, 50);
    ClickAt(794, 432);
    ASSERT_TRUE(WaitUntil(10.0, [&] { return fs::exists(dir / "data/permissions.json"); })) << Log();
    EXPECT_TRUE(game.Running());
}
