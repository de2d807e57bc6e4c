// The cover panel as the player sees it: the real game in a window (SDL's offscreen video
// driver, whatever renderer opens), a screenshot five seconds in, and the pixels where the
// panel sits. A cover at a path with spaces, "#" and non-ASCII letters is drawn there; a
// missing one leaves the place empty and writes one line. The game is stopped once the picture
// is taken, so the test does not wait for the song.
#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include <nlohmann/json.hpp>

#include "integration/Process.h"
#include "platform/net/sdl/SdlImageDecoder.h"

using namespace spectrail::testing;

namespace {

struct Rgb {
    int r, g, b;
};

class CoverWindowTest : public ::testing::Test {
protected:
    CoverWindowTest()
        : data(std::filesystem::temp_directory_path() / ("spectrail-coverwin-" + std::to_string(::getpid()))) {
        std::filesystem::remove_all(data);
    }
    ~CoverWindowTest() override { std::filesystem::remove_all(data); }

    // A record for the click track whose cover is `cover`.
    void MakeRecord(const std::filesystem::path& cover) {
        const ProcessResult made = RunSpectrail({"simulate", song, "--data", data.string(), "--json"});
        ASSERT_EQ(made.exitCode, 0) << made.err;
        const auto file = data / "Songs" / "clicks_0.5s.mp3.json";
        auto record = nlohmann::json::parse(Read(file));
        record["cover"] = cover.string();
        std::ofstream(file) << record.dump();
        std::filesystem::remove(data / "log.txt");
    }

    // Plays in the offscreen window until the five-second picture is written, then stops.
    std::shared_ptr<const platform::ui::Texture> ScreenAtFiveSeconds() {
        const std::string shot = (data / "five.png").string();
        RunningSpectrail game = StartSpectrail({"play", song, "--autoplay", "perfect", "--data", data.string(),
                                                "--window", "1280x720", "--screenshot", "5:" + shot},
                                               {"SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=dummy"});
        const platform::net::SdlImageDecoder decoder;
        std::shared_ptr<const platform::ui::Texture> picture;
        for (int i = 0; i < 1200 && !picture; ++i) {  // at most a minute
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            std::string error;
            if (std::filesystem::exists(shot)) picture = decoder.Decode(shot, error);  // complete once it decodes
        }
        ::kill(game.pid, SIGTERM);
        game.Wait();
        return picture;
    }

    static Rgb At(const platform::ui::Texture& t, int x, int y) {
        const size_t i = (static_cast<size_t>(y) * t.Width() + x) * 4;
        return {t.Rgba()[i], t.Rgba()[i + 1], t.Rgba()[i + 2]};
    }

    const std::string song = Fixture("game/clicks_0.5s.mp3");
    std::filesystem::path data;
};

// The panel's place at 1280x720: centred at 10 % and 30 % of the window, 180 pixels a side.
constexpr int CENTRE_X = 128;
constexpr int UPPER_Y = 216 - 45;
constexpr int LOWER_Y = 216 + 45;

}  // namespace

TEST_F(CoverWindowTest, CoverWithAnAwkwardNameIsDrawnInThePanel) {
    const auto cover = data / "art" / "Pochettes #5" / "Été à Zürich.png";
    std::filesystem::create_directories(cover.parent_path());
    std::filesystem::copy_file(Fixture("images/red_over_blue.png"), cover);
    MakeRecord(cover);
    const auto screen = ScreenAtFiveSeconds();
    ASSERT_NE(screen, nullptr) << "no screenshot within a minute";
    ASSERT_EQ(screen->Width(), 1280);
    // Red over blue, fully faded in three seconds after it loaded.
    const Rgb upper = At(*screen, CENTRE_X, UPPER_Y);
    const Rgb lower = At(*screen, CENTRE_X, LOWER_Y);
    EXPECT_GT(upper.r, 200);
    EXPECT_LT(upper.g + upper.b, 60);
    EXPECT_GT(lower.b, 200);
    EXPECT_LT(lower.r + lower.g, 60);
    EXPECT_EQ(Read(data / "log.txt").find("file://"), std::string::npos) << "no error line";
}

TEST_F(CoverWindowTest, MissingCoverLeavesThePlaceEmptyWithOneLine) {
    MakeRecord(data / "art" / "gone.png");
    const auto screen = ScreenAtFiveSeconds();
    ASSERT_NE(screen, nullptr) << "no screenshot within a minute";
    const Rgb upper = At(*screen, CENTRE_X, UPPER_Y);
    EXPECT_LT(upper.r, 120) << "the panel's place shows the scene, not a picture";
    const std::string log = Read(data / "log.txt");
    const std::string line = "HTTP/1.1 404 Not Found (file://" + (data / "art" / "gone.png").string() + ")";
    EXPECT_NE(log.find(line), std::string::npos) << log;
    EXPECT_EQ(log.find(line), log.rfind(line)) << "one line, not more";
}
