// MenuWindowFixture: the folder made afresh for each test and kept after a failure (its log and
// the game's output tell why), the splash skipped by a click in the window's middle, and the
// menu's two-second fade waited out before the test's first press.
#include "integration/MenuWindowFixture.h"

#include <unistd.h>

#include <chrono>
#include <thread>
#include <utility>

namespace spectrail::testing {

namespace fs = std::filesystem;

bool WaitUntil(double seconds, const std::function<bool()>& done) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < until) {
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return done();
}

MenuWindowFixture::MenuWindowFixture(std::string name, std::vector<std::string> songs)
    : name_(std::move(name)), songs_(std::move(songs)) {}

void MenuWindowFixture::SetUp() {
    if (!VirtualDisplay::Installed()) GTEST_SKIP() << "Xvfb or xdotool is not installed";
    dir = fs::temp_directory_path() / ("spectrail-" + name_ + "-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "music");
    for (const std::string& song : songs_) {
        fs::copy_file(fs::path(SPECTRAIL_BINARY_DIR) / "fixtures/menu" / song, dir / "music" / song);
    }
}

void MenuWindowFixture::TearDown() {
    game.Stop();
    if (!HasFailure()) fs::remove_all(dir);
}

void MenuWindowFixture::OpenMenu(int width, int height, const std::vector<std::string>& words) {
    screen = std::make_unique<VirtualDisplay>(width, height);
    ASSERT_FALSE(screen->Name().empty()) << "no virtual display started";
    std::vector<std::string> args = {SPECTRAIL_EXE, "--data", (dir / "data").string(), "--music",
                                     (dir / "music").string()};
    args.insert(args.end(), words.begin(), words.end());
    game =
        Spawn(args, {screen->Env(), "SDL_AUDIODRIVER=dummy"}, (dir / "out.txt").string(), (dir / "err.txt").string());
    window = screen->WaitForWindow("Spectrail", 20.0);
    ASSERT_FALSE(window.empty()) << Read(dir / "err.txt");
    // A window found in its first moments may refuse a move once; it is the same window a moment later.
    ASSERT_TRUE(WaitUntil(5.0, [&] { return screen->Xdotool({"windowmove", window, "0", "0"}); }));
    std::this_thread::sleep_for(std::chrono::seconds(1));
    // The game opens on the splash: a click skips it, and the menu fades in over two seconds.
    ClickAt(width / 2, height / 2);
    ASSERT_TRUE(WaitUntil(15.0, [&] { return Log().find("Banner Loaded!") != std::string::npos; })) << Log();
    std::this_thread::sleep_for(std::chrono::milliseconds(2500));
}

void MenuWindowFixture::ClickAt(int x, int y) {
    ASSERT_TRUE(screen->Xdotool({"mousemove", "--window", window, std::to_string(x), std::to_string(y)}));
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    ASSERT_TRUE(screen->Xdotool({"click", "1"}));
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
}

nlohmann::json MenuWindowFixture::Record() const {
    const fs::path file = dir / "data/Songs/Click Parade.mp3.json";
    if (!fs::exists(file)) return nullptr;
    return nlohmann::json::parse(Read(file), nullptr, false);
}

int64_t MenuWindowFixture::Field(const char* name) const {
    const nlohmann::json r = Record();
    return r.is_object() ? r.value(name, int64_t{-2}) : -2;
}

std::string MenuWindowFixture::Log() const { return Read(dir / "data/log.txt"); }

}  // namespace spectrail::testing
