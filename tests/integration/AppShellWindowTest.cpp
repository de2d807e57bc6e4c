// The whole app in its window under a virtual X screen of the test's own, driven by real X
// input events (xdotool): the splash loads the song list after eight seconds and a key skips
// it; Escape opens the quit dialog however often it is pressed, No closes it, Yes quits with 0
// and the song records intact; the window's close button asks first. What the screen shows is
// read back from the X server, a pixel at a time.
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "integration/Process.h"
#include "integration/VirtualDisplay.h"

using namespace spectrail::testing;
namespace fs = std::filesystem;

namespace {

// The quit dialog's Yes button, drawn around (750, 425) in a 1280 x 720 window, is a strong
// red; its left end, clear of the caption, is what the tests look at.
constexpr int kYesX = 750;
constexpr int kYesY = 425;
constexpr int kYesEdgeX = 672;

class AppShellWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!Installed("Xvfb") || !Installed("xdotool") || !Installed("ffmpeg")) {
            GTEST_SKIP() << "Xvfb, xdotool or ffmpeg is not installed";
        }
        dir = fs::temp_directory_path() / ("spectrail-shell-" + std::to_string(getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir / "data");
        screen = std::make_unique<VirtualDisplay>();
        ASSERT_FALSE(screen->Name().empty()) << "no virtual display started";
        // A song record made by the game itself, to check that quitting leaves it as it was.
        const ProcessResult made =
            RunSpectrail({"simulate", Fixture("game/clicks_0.5s.mp3"), "--data", (dir / "data").string(), "--json"});
        ASSERT_EQ(made.exitCode, 0) << made.err;
        record = Read((dir / "data" / "Songs" / "clicks_0.5s.mp3.json").string());
        ASSERT_FALSE(record.empty());
    }
    void TearDown() override {
        game.Stop();
        screen.reset();
        std::error_code ignored;
        fs::remove_all(dir, ignored);
    }
    void StartGame() {
        // Mesa's OpenGL driver keeps a few blocks at exit that the leak checker cannot name.
        game = Spawn({SPECTRAIL_EXE, "--data", (dir / "data").string()},
                     {screen->Env(), "SDL_VIDEODRIVER=x11", "SDL_AUDIODRIVER=dummy",
                      "ASAN_OPTIONS=detect_leaks=0:abort_on_error=1", "LSAN_OPTIONS=detect_leaks=0"},
                     (dir / "out.txt").string(), (dir / "err.txt").string());
        ASSERT_GT(game.pid, 0);
        ASSERT_TRUE(screen->Xdotool({"search", "--sync", "--name", "Spectrail", "windowfocus", "--sync", "%1"}));
    }
    std::string Log() const { return Read((dir / "data" / "log.txt").string()); }
    // Exit code 0. Under the sanitizers a Mesa driver's blocks left at exit can still turn a
    // clean exit into the leak checker's abort in some runners; that alone is not the game's
    // fault, any other error report is.
    bool QuitCleanly() {
        const int code = game.WaitUpTo(10.0);
        const std::string err = Read((dir / "err.txt").string());
        if (code == 0) return true;
        const bool leakOnly = err.find("LeakSanitizer: detected memory leaks") != std::string::npos &&
                              err.find("ERROR: AddressSanitizer") == std::string::npos &&
                              err.find("runtime error") == std::string::npos;
        return code == 134 && leakOnly && Log().find("Quitting at the player's request") != std::string::npos;
    }
    // Seconds until a log line holds `part`, or a negative number after `limit` seconds.
    double SecondsUntilLogged(const std::string& part, double limit) {
        const auto start = std::chrono::steady_clock::now();
        while (std::chrono::steady_clock::now() - start < std::chrono::duration<double>(limit)) {
            if (Log().find(part) != std::string::npos) {
                return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return -1.0;
    }
    // One pixel of the screen as the X server shows it.
    std::array<int, 3> Pixel(int x, int y) {
        const std::string out = (dir / "pixel.rgb").string();
        Spawn({"ffmpeg", "-loglevel", "error", "-y", "-f", "x11grab", "-video_size", "1x1", "-i",
               screen->Name() + "+" + std::to_string(x) + "," + std::to_string(y), "-frames:v", "1", "-f", "rawvideo",
               "-pix_fmt", "rgb24", out},
              {})
            .Wait();
        const std::string rgb = Read(out);
        if (rgb.size() < 3) return {-1, -1, -1};
        return {static_cast<unsigned char>(rgb[0]), static_cast<unsigned char>(rgb[1]),
                static_cast<unsigned char>(rgb[2])};
    }
    bool QuitDialogShown() {
        const auto p = Pixel(kYesEdgeX, kYesY);
        return p[0] > 130 && p[1] < 80 && p[2] < 90;
    }
    // Waits up to five seconds for the dialog to be shown (or gone): a loaded machine draws late.
    bool DialogBecomes(bool shown) {
        for (int i = 0; i < 50; ++i) {
            if (QuitDialogShown() == shown) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return false;
    }
    // Waits for the menu, skipping the splash with a key, and for its fade-in to pass.
    void ToMenu() {
        ASSERT_TRUE(screen->Xdotool({"key", "space"}));
        ASSERT_GE(SecondsUntilLogged("Banner Loaded!", 15.0), 0.0) << Log();
        std::this_thread::sleep_for(std::chrono::milliseconds(2500));
    }

    fs::path dir;
    std::unique_ptr<VirtualDisplay> screen;
    Child game;
    std::string record;
};

}  // namespace

TEST_F(AppShellWindowTest, TheSplashLoadsTheMenuAfterEightSecondsWithoutInput) {
    StartGame();
    const double seconds = SecondsUntilLogged("Banner Loaded!", 20.0);
    // The window shows a little after the splash starts; the menu's banner follows its load. A
    // loaded machine may draw late, never early.
    EXPECT_GE(seconds, 6.5) << Log();
    EXPECT_LE(seconds, 14.0) << Log();
}

TEST_F(AppShellWindowTest, AKeyOnTheSplashSkipsToTheMenu) {
    StartGame();
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));
    ASSERT_TRUE(screen->Xdotool({"key", "Return"}));
    const double seconds = SecondsUntilLogged("Banner Loaded!", 5.0);
    EXPECT_GE(seconds, 0.0) << Log();
    EXPECT_LE(seconds, 4.0) << "the menu came at once, not after the seven seconds left";
}

TEST_F(AppShellWindowTest, EscapeOpensTheQuitDialogEscapeOrNoClosesItAndYesQuitsWithTheRecordsIntact) {
    StartGame();
    ToMenu();
    EXPECT_FALSE(QuitDialogShown());
    ASSERT_TRUE(screen->Xdotool({"key", "Escape"}));
    ASSERT_TRUE(DialogBecomes(true));
    // Escape on the question is No: backing out never quits.
    ASSERT_TRUE(screen->Xdotool({"key", "Escape"}));
    ASSERT_TRUE(DialogBecomes(false));
    EXPECT_TRUE(game.Running());
    ASSERT_TRUE(screen->Xdotool({"key", "Escape"}));
    ASSERT_TRUE(DialogBecomes(true));
    ASSERT_TRUE(screen->Xdotool({"mousemove", "530", "425", "click", "1"}));  // No
    EXPECT_TRUE(DialogBecomes(false));
    EXPECT_TRUE(game.Running());
    ASSERT_TRUE(screen->Xdotool({"key", "Escape"}));
    ASSERT_TRUE(DialogBecomes(true));
    ASSERT_TRUE(screen->Xdotool({"mousemove", std::to_string(kYesX), std::to_string(kYesY), "click", "1"}));
    EXPECT_TRUE(QuitCleanly()) << Read((dir / "err.txt").string());
    EXPECT_EQ(Read((dir / "data" / "Songs" / "clicks_0.5s.mp3.json").string()), record);
}

TEST_F(AppShellWindowTest, TheWindowsCloseButtonAsksFirstInTheMenu) {
#ifndef SEND_WINDOW_CLOSE
    GTEST_SKIP() << "built without Xlib: no way to press the close button";
#else
    StartGame();
    ToMenu();
    const std::string window = [&] {
        const std::string out = (dir / "window.txt").string();
        Spawn({"xdotool", "search", "--name", "Spectrail"}, {screen->Env()}, out).Wait();
        return Read(out);
    }();
    ASSERT_FALSE(window.empty());
    ASSERT_EQ(Spawn({SEND_WINDOW_CLOSE, window.substr(0, window.find('\n'))}, {screen->Env()}).Wait(), 0);
    EXPECT_TRUE(DialogBecomes(true));
    EXPECT_TRUE(game.Running()) << "closing the window does not quit without asking";
    ASSERT_TRUE(screen->Xdotool({"mousemove", std::to_string(kYesX), std::to_string(kYesY), "click", "1"}));
    EXPECT_TRUE(QuitCleanly()) << Read((dir / "err.txt").string());
#endif
}
