// A person's path through the whole game in its window, under a virtual X screen driven by real
// X input (xdotool): start spectrail, open the album browser, grant the permission, search, add
// the song, select it, play it to the end holding a lean key, come back to the menu with the
// keyboard and find the song's row with its new best score. The song is ours: a 46 s click track
// (the browser lists songs over 45 s), so the game is short and has notes from start to end.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "integration/MenuWindowFixture.h"

using namespace spectrail::testing;
namespace fs = std::filesystem;

namespace {

class MenuWindowTest : public MenuWindowFixture {
protected:
    MenuWindowTest() : MenuWindowFixture("menu-window", {"Click Parade.mp3", "track07.mp3"}) {}
    void Keys(const std::vector<std::string>& keys) {
        for (const std::string& key : keys) {
            ASSERT_TRUE(screen->Xdotool({"key", "--window", window, key}));
            std::this_thread::sleep_for(std::chrono::milliseconds(250));
        }
    }
    size_t Count(const std::string& line) const {
        const std::string log = Log();
        size_t n = 0;
        for (size_t at = log.find(line); at != std::string::npos; at = log.find(line, at + 1)) ++n;
        return n;
    }
};

}  // namespace

TEST_F(MenuWindowTest, APlayerAddsASongPlaysItAndSeesTheNewBestScoreOnItsRow) {
    ASSERT_NO_FATAL_FAILURE(OpenMenu());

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
    ASSERT_NO_FATAL_FAILURE(OpenMenu());
    const std::string selected = "Selected Midnight Lanes on the Forty Letter Roads - The Test Band";
    ClickAt(1126, 50);
    ClickAt(794, 432);
    // Three quick Backspaces take back three letters typed after the title.
    ASSERT_TRUE(
        screen->Xdotool({"type", "--window", window, "--delay", "5", "Midnight Lanes on the Forty Letter Roads"}));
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
    ASSERT_NO_FATAL_FAILURE(OpenMenu());
    ClickAt(1071, 96);  // Options
    ClickAt(450, 583);  // Keys
    ClickAt(690, 367);  // lean right's key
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
