// The game on a phone-shaped window, 412 x 915 pixels held upright, under a virtual X screen of
// that shape driven by real X input: every press lands where the upright layout draws the
// button (720 points across, 0.572 pixels each) and leads where it should: "+ Add Songs" asks
// for the music folder, Yes opens the album browser, a tap on its first row adds the song,
// Close and the song's name open the play box, Play starts the game, and the pause's Finish and
// the result's Back to Menu bring the player back to the list, where the song plays again.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <thread>

#include <nlohmann/json.hpp>

#include "integration/MenuWindowFixture.h"

using namespace spectrail::testing;

namespace {

constexpr int WIDTH = 412;
constexpr int HEIGHT = 915;

// Where the upright layout puts each button, in pixels of the 412 x 915 window: points from the
// layout (the window is 720 x 1599 points) times 412 / 720.
struct Place {
    int x, y;
};
constexpr Place ADD_SONGS{337, 29};        // 130 points in from the right, 50 down
constexpr Place CONSENT_YES{280, 538};     // right of the middle, under the message
constexpr Place FIRST_SONG{206, 165};      // the album browser's first row, under the search box
constexpr Place BROWSER_CLOSE{357, 66};    // the browser panel's top right
constexpr Place FIRST_ROW_NAME{244, 214};  // the song list's first row, its name's line
constexpr Place PLAY{206, 532};            // the play box's Play, under the cover
constexpr Place PAUSE_FINISH{265, 532};    // the pause's Finish, right of Go on
constexpr Place BACK_TO_MENU{118, 548};    // the result card's left button, Retry on its right

class PortraitWindowTest : public MenuWindowFixture {
protected:
    PortraitWindowTest() : MenuWindowFixture("portrait-window", {"Click Parade.mp3"}) {}
    int64_t LastPlayed() const { return Field("song_lastplayed"); }
    void Press(Place p) { ClickAt(p.x, p.y); }
};

}  // namespace

TEST_F(PortraitWindowTest, TheUprightMenusButtonsWorkWhereTheyAreDrawn) {
    ASSERT_NO_FATAL_FAILURE(
        OpenMenu(WIDTH, HEIGHT, {"--window", std::to_string(WIDTH) + "x" + std::to_string(HEIGHT)}));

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
