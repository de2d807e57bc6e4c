// The game's real window turned from wide to upright and back (xdotool resizes it under a virtual
// X screen, as a phone's rotation or a dragged window edge would) while the player is in the
// middle of something: a running game keeps its time, score and notes and lays its figures,
// buttons, pause and result out for the new shape; the calibration keeps its measurement and
// rewraps its lines. Where every widget is comes from the game's own --widget-rects file.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/MusicData.h"
#include "core/MusicDataManager.h"
#include "integration/MenuWindowFixture.h"
#include "integration/VirtualDisplay.h"
#include "platform/storage/DataFolder.h"

using namespace spectrail::testing;
namespace fs = std::filesystem;

namespace {

struct Rect {
    std::string name, text;
    float x = 0, y = 0, w = 0, h = 0;
    bool Overlaps(const Rect& o) const { return x < o.x + o.w && o.x < x + w && y < o.y + o.h && o.y < y + h; }
};

// The first whole number in a label ("12,345" reads 12345); -1 when there is none.
long Number(const std::string& text) {
    std::string digits;
    for (char c : text) {
        if (c >= '0' && c <= '9') {
            digits += c;
        } else if (!digits.empty() && c != ',' && c != '.' && c != '\xc2' && c != '\xa0') {
            break;
        }
    }
    return digits.empty() ? -1 : std::stol(digits);
}

class TurnedWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!VirtualDisplay::Installed()) GTEST_SKIP() << "Xvfb or xdotool is not installed";
        dir = fs::temp_directory_path() / ("spectrail-turned-window-" + std::to_string(getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir / "music");
        fs::create_directories(dir / "data");
        const fs::path song = dir / "music/Click Parade.mp3";
        fs::copy_file(fs::path(SPECTRAIL_BINARY_DIR) / "fixtures/menu/Click Parade.mp3", song);
        // The song is already in the player's list, as after an earlier visit.
        platform::storage::DataFolder::Set((dir / "data").string() + "/");
        ASSERT_TRUE(
            spectrail::MusicDataManager::SaveSong(*spectrail::MusicData::NewSong(song.string(), 46.0f, ""), true));
        // One screen wide and tall enough for the window in both shapes.
        screen = std::make_unique<VirtualDisplay>(1280, 1280);
        ASSERT_FALSE(screen->Name().empty()) << "no virtual display started";
        game = Spawn({SPECTRAIL_EXE, "--data", (dir / "data").string(), "--music", (dir / "music").string(), "--window",
                      "1280x720", "--autoplay", "perfect", "--widget-rects", (dir / "rects.json").string()},
                     {screen->Env(), "SDL_AUDIODRIVER=dummy"}, (dir / "out.txt").string(), (dir / "err.txt").string());
        window = screen->WaitForWindow("Spectrail", 20.0);
        ASSERT_FALSE(window.empty()) << Read(dir / "err.txt");
        ASSERT_TRUE(screen->Xdotool({"windowmove", window, "0", "0"}));
        ASSERT_TRUE(WaitUntil(10.0, [&] { return Screen() == std::make_pair(1280, 720); })) << Read(dir / "err.txt");
    }
    void TearDown() override {
        game.Stop();
        if (!HasFailure()) fs::remove_all(dir);
    }

    nlohmann::json Dump() const { return nlohmann::json::parse(Read(dir / "rects.json"), nullptr, false); }
    std::pair<int, int> Screen() const {
        const nlohmann::json d = Dump();
        if (!d.is_object()) return {0, 0};
        return {d["screen"][0].get<int>(), d["screen"][1].get<int>()};
    }
    std::vector<Rect> Widgets(const std::string& name) const {
        std::vector<Rect> out;
        const nlohmann::json d = Dump();
        if (!d.is_object()) return out;
        for (const auto& w : d["widgets"]) {
            if (w["name"] != name) continue;
            out.push_back({name, w["text"], w["x"], w["y"], w["w"], w["h"]});
        }
        return out;
    }
    std::optional<Rect> Widget(const std::string& name, double seconds = 10.0) const {
        std::optional<Rect> found;
        WaitUntil(seconds, [&] {
            const auto all = Widgets(name);
            if (!all.empty()) found = all.front();
            return found.has_value();
        });
        return found;
    }
    void Click(const Rect& r) {
        ASSERT_TRUE(screen->Xdotool({"mousemove", "--window", window, std::to_string(static_cast<int>(r.x + r.w / 2)),
                                     std::to_string(static_cast<int>(r.y + r.h / 2))}));
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        ASSERT_TRUE(screen->Xdotool({"click", "1"}));
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
    }
    void ClickOn(const std::string& name) {
        const std::optional<Rect> r = Widget(name);
        ASSERT_TRUE(r) << "no " << name << " on screen: " << Read(dir / "rects.json").substr(0, 3000);
        Click(*r);
    }
    void Key(const std::string& key) {
        ASSERT_TRUE(screen->Xdotool({"key", "--window", window, key}));
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
    }
    // Resizes the real window and waits until the game has drawn a few frames at the new size.
    void Turn(int width, int height) {
        ASSERT_TRUE(screen->Xdotool({"windowsize", window, std::to_string(width), std::to_string(height)}));
        ASSERT_TRUE(WaitUntil(10.0, [&] { return Screen() == std::make_pair(width, height); }))
            << "the game still draws at " << Screen().first << "x" << Screen().second;
        std::this_thread::sleep_for(std::chrono::milliseconds(700));
    }
    // Each widget named is on screen, whole inside the window, and none covers another.
    void ExpectLaidOut(const std::vector<std::string>& names) {
        const auto [width, height] = Screen();
        std::vector<Rect> shown;
        for (const std::string& name : names) {
            const auto all = Widgets(name);
            EXPECT_FALSE(all.empty()) << name << " is not on screen at " << width << "x" << height;
            for (const Rect& r : all) {
                EXPECT_TRUE(r.x >= -0.5f && r.y >= -0.5f && r.x + r.w <= width + 0.5f && r.y + r.h <= height + 0.5f)
                    << name << " '" << r.text << "' at " << r.x << "," << r.y << " " << r.w << "x" << r.h
                    << " leaves the " << width << "x" << height << " window";
                for (const Rect& other : shown) {
                    EXPECT_FALSE(r.Overlaps(other))
                        << name << " covers " << other.name << " at " << width << "x" << height;
                }
                shown.push_back(r);
            }
        }
    }
    std::string Text(const std::string& name) const {
        const auto all = Widgets(name);
        return all.empty() ? std::string() : all.front().text;
    }
    std::string Log() const { return Read(dir / "data/log.txt"); }

    fs::path dir;
    std::unique_ptr<VirtualDisplay> screen;
    Child game;
    std::string window;
};

}  // namespace

TEST_F(TurnedWindowTest, AGameTurnedUprightAndBackGoesOnAndItsScreensFitEachShape) {
    Click({"", "", 600, 320, 80, 80});  // past the splash
    ClickOn("Name");                    // the song's name on its row opens the play box
    ClickOn("PlayButton");
    ASSERT_TRUE(WaitUntil(20.0, [&] { return Number(Text("ScoreText")) > 0; })) << "the robot scores nothing\n"
                                                                                << Log();
    const std::vector<std::string> hud = {"TimerText", "ScoreText", "PercentText", "ComboControl", "FinishControl"};
    ExpectLaidOut(hud);
    const long scoreBefore = Number(Text("ScoreText"));
    const std::string timeBefore = Text("TimerText");

    Turn(412, 915);
    ExpectLaidOut(hud);
    EXPECT_GE(Number(Text("ScoreText")), scoreBefore) << "the score went on from where it was";
    EXPECT_TRUE(WaitUntil(5.0, [&] { return Text("TimerText") != timeBefore; })) << "the song's time stands still";
    EXPECT_EQ(Log().find("Retrying the song"), std::string::npos) << "the turn started the game again";

    // Paused upright, turned wide: the pause stays, laid out for each shape.
    Key("Escape");
    ASSERT_TRUE(Widget("PausedText"));
    const std::vector<std::string> pause = {"PausedText", "PausedHint", "PauseGoOn", "PauseRetry", "PauseFinish"};
    ExpectLaidOut(pause);
    const std::string pausedAt = Text("TimerText");
    Turn(1280, 720);
    ExpectLaidOut(pause);
    EXPECT_EQ(Text("TimerText"), pausedAt) << "a paused song stays where it was";

    // The result panel, turned upright after the game's end.
    ClickOn("PauseFinish");
    ASSERT_TRUE(Widget("BackToMenu", 10.0)) << Log();
    std::this_thread::sleep_for(std::chrono::seconds(1));
    const std::vector<std::string> result = {"ResultTitle", "SongText", "BackToMenu", "ResultRetry"};
    ExpectLaidOut(result);
    const std::string scoreLine = Text("GameOverPanel");
    Turn(412, 915);
    ExpectLaidOut(result);
    EXPECT_EQ(Text("GameOverPanel"), scoreLine) << "the result is the same game's";
}

TEST_F(TurnedWindowTest, ACalibrationTurnedUprightKeepsItsTapsAndWrapsItsLines) {
    Click({"", "", 600, 320, 80, 80});  // past the splash
    ClickOn("OptionsButton");
    ClickOn("CalibrateButton");
    ASSERT_TRUE(Widget("Status"));
    const auto started = std::chrono::steady_clock::now();
    std::this_thread::sleep_for(std::chrono::seconds(2));  // the lead-in before the first click
    for (int tap = 0; tap < 4; ++tap) {
        Key("space");
        std::this_thread::sleep_for(std::chrono::milliseconds(190));
    }
    ASSERT_TRUE(WaitUntil(5.0, [&] { return Text("Status").find("taps") != std::string::npos; })) << Text("Status");
    const long taps = Number(Text("Status"));

    Turn(412, 915);
    const std::vector<std::string> screenParts = {"Title", "Marker", "Status", "BackButton"};
    ExpectLaidOut(screenParts);
    EXPECT_GE(Number(Text("Status")), taps) << "the measurement went on: " << Text("Status");
    // The clicks' round ends when it would have without the turn (2 s and 24 clicks 0.61 s apart),
    // with the taps it had: too few for an offset, and counted.
    ASSERT_TRUE(WaitUntil(30.0, [&] { return Text("Status").find("Audio offset") != std::string::npos; }))
        << Text("Status");
    const double round = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    EXPECT_LT(round, 2.0 + 24 * 0.61 + 3.0) << "the round started again";
    EXPECT_NE(Text("Status").find("(" + std::to_string(taps)), std::string::npos) << Text("Status");
    ExpectLaidOut(screenParts);
    Turn(1280, 720);
    ExpectLaidOut(screenParts);
}

// The menu's questions and its play box stay open through a turn, laid out for the new shape, and
// the menu beneath is laid out again once they are answered.
TEST_F(TurnedWindowTest, TheMenusQuestionsStayOpenThroughATurnAndFitTheNewShape) {
    Click({"", "", 600, 320, 80, 80});  // past the splash
    ClickOn("AddSongsButton");          // the first time, the game asks before it reads the music folder
    ASSERT_TRUE(Widget("YesButton"));
    const std::vector<std::string> consent = {"Message", "NoButton", "YesButton"};
    ExpectLaidOut(consent);
    Turn(412, 915);
    ExpectLaidOut(consent);
    ClickOn("NoButton");
    ASSERT_TRUE(WaitUntil(5.0, [&] { return Widgets("YesButton").empty(); }));

    Key("Escape");
    ASSERT_TRUE(Widget("QuitYesButton"));
    const std::vector<std::string> quit = {"Question", "Note", "QuitNoButton", "QuitYesButton"};
    ExpectLaidOut(quit);
    Turn(1280, 720);
    ExpectLaidOut(quit);
    ClickOn("QuitNoButton");
    EXPECT_TRUE(game.Running()) << "No keeps the game";
    ASSERT_TRUE(WaitUntil(5.0, [&] { return Widgets("QuitYesButton").empty(); }));
    std::this_thread::sleep_for(std::chrono::seconds(1));
    ExpectLaidOut({"AddSongsButton", "OptionsButton", "HelpButton", "DiffBABY", "DiffEXPERT", "SearchField"});

    // A song picked on the wide menu, the window turned upright: its play box stays up, whole.
    ClickOn("Name");
    ASSERT_TRUE(Widget("PlayButton"));
    const std::vector<std::string> box = {"SongName", "PlayButton", "RemoveButton", "BackButton"};
    ExpectLaidOut(box);
    Turn(412, 915);
    ExpectLaidOut(box);
    EXPECT_NE(Text("SongName").find("Click Parade"), std::string::npos) << Text("SongName");
}
