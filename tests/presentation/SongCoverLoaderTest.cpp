// In-game cover panel: hidden until the picture has loaded after game start, then a fade of
// the cover's opacity over fadeTime; no record, no cover, a deleted cover or a file that is not
// a picture leave it hidden with at most one log line; awkward file names load. Runs on the
// headless host: real files through the real file requests, tweens at 60 frames per second.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "core/GameAssets.h"
#include "core/GameEvents.h"
#include "core/MusicData.h"
#include "platform/engine/Log.h"
#include "platform/engine/Object.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "presentation/SongCoverLoader.h"
#include "support/HostFixture.h"

using namespace spectrail;

namespace {

std::string Picture(const std::string& name) {
    return std::string(SPECTRAIL_SOURCE_DIR) + "/tests/fixtures/images/" + name;
}

struct SongCoverLoaderTest : spectrail::testing::HostFixture {
    SongCoverLoaderTest() {
        folder = std::filesystem::temp_directory_path() / ("cover-test-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
        Make<GameAssets>("GameAssets");
        platform::Object& self = engine.CreateObject("SongCoverLoader");
        self.SetActive(false);
        loader = &self.AddComponent<SongCoverLoader>();
        platform::Object& panel = engine.CreateObject("CoverCanvas", &self);
        loader->canvas = &panel.AddComponent<platform::ui::Canvas>();
        image = &engine.CreateObject("Cover", &panel).AddComponent<platform::ui::Image>();
        loader->cover = image;
        self.SetActive(true);
        Frames(1);
    }
    ~SongCoverLoaderTest() override {
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }

    void UseRecord(const std::string& coverPath) {
        GameAssets::I()->MusicData = MusicData::NewSong("/music/song.mp3", 60.0f, coverPath);
    }
    std::string Copy(const std::string& fixture, const std::string& name) {
        const auto to = folder / name;
        std::filesystem::create_directories(to.parent_path());
        std::filesystem::copy_file(Picture(fixture), to);
        return to.string();
    }
    bool Shown() const { return loader->canvas->GetObject().ActiveInHierarchy(); }
    // Frames, with real time for the loader's worker, until the condition holds; the count of
    // frames it took, or -1 when it never did.
    template <class Pred>
    int FramesUntil(Pred done) {
        for (int i = 0; i < 3000; ++i) {
            if (done()) return i;
            Frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return -1;
    }

    std::filesystem::path folder;
    SongCoverLoader* loader = nullptr;
    platform::ui::Image* image = nullptr;
};

}  // namespace

TEST_F(SongCoverLoaderTest, FadeStartsWhenThePictureHasLoadedAndEndsFadeTimeLater) {
    UseRecord(Copy("red_over_blue.png", "cover.png"));
    EXPECT_FALSE(Shown());
    GameEvents::GameStart();
    const int loadFrames = FramesUntil([&] { return Shown(); });
    ASSERT_GE(loadFrames, 1) << "a sent request completes in a later frame";
    const double loadedAt = engine.GetTime().GameTime();
    ASSERT_NE(image->TextureData(), nullptr);
    EXPECT_EQ(image->TextureData()->Width(), 4);
    // Frames have passed since game start, yet the fade is only beginning.
    EXPECT_FLOAT_EQ(image->GetColor().a, 0.0f);
    Frames(60);
    EXPECT_GT(image->GetColor().a, 0.0f);
    EXPECT_LT(image->GetColor().a, 1.0f);
    Frames(59);
    EXPECT_LT(image->GetColor().a, 1.0f);
    Frames(1);
    EXPECT_NEAR(engine.GetTime().GameTime() - loadedAt, 2.0, 1e-6);
    EXPECT_FLOAT_EQ(image->GetColor().a, 1.0f);
    Frames(60);
    EXPECT_TRUE(Shown()) << "nothing hides it once shown";
    EXPECT_TRUE(platform::Log::Lines().empty());
}

TEST_F(SongCoverLoaderTest, NameWithSpacesHashAndNonAsciiLettersLoads) {
    UseRecord(Copy("green.jpg", "Pochettes #2/Été à Zürich.jpg"));
    GameEvents::GameStart();
    ASSERT_GE(FramesUntil([&] { return Shown(); }), 1)
        << (platform::Log::Lines().empty() ? "" : platform::Log::Lines()[0]);
    ASSERT_NE(image->TextureData(), nullptr);
    EXPECT_EQ(image->TextureData()->Width(), 16);
}

TEST_F(SongCoverLoaderTest, CoverPathIsRequestedAsAFileAddress) {
    // Nothing is at that path here, so the one error line shows the address that was asked for.
    UseRecord("/storage/art/cover.jpg");
    GameEvents::GameStart();
    ASSERT_GE(FramesUntil([&] { return !platform::Log::Lines().empty(); }), 1);
    EXPECT_EQ(platform::Log::Count("(file:///storage/art/cover.jpg)"), 1);
}

namespace {

struct HiddenCase {
    const char* name;
    bool record;
    const char* fixture;  // copied in as the cover; "" for an empty cover path
    bool deleteIt;
    const char* logged;  // the one line's text, or "" for no line at all
};

const HiddenCase HIDDEN_CASES[] = {
    {"NoRecord", false, "", false, ""},
    {"EmptyCover", true, "", false, ""},
    {"DeletedCover", true, "red_over_blue.png", true, "HTTP/1.1 404 Not Found"},
    {"NotAPicture", true, "not_an_image.png", false, "Cannot decode the image"},
    {"CutShortPicture", true, "truncated.png", false, "Cannot decode the image"},
    {"DamagedPicture", true, "chunk_past_end.png", false, "Cannot decode the image"},
};

struct HiddenPanelTest : SongCoverLoaderTest, ::testing::WithParamInterface<HiddenCase> {};

}  // namespace

TEST_P(HiddenPanelTest, StaysHiddenWithAtMostOneLineAndTheGameGoesOn) {
    const HiddenCase& c = GetParam();
    GameAssets::I()->MusicData = nullptr;
    if (c.record) {
        std::string cover;
        if (*c.fixture) cover = Copy(c.fixture, std::string("cover-") + c.name + ".png");
        if (c.deleteIt) std::filesystem::remove(cover);
        UseRecord(cover);
    }
    GameEvents::GameStart();
    if (*c.logged) {
        ASSERT_GE(FramesUntil([&] { return !platform::Log::Lines().empty(); }), 1);
    }
    Frames(150);  // past a whole fade, had one started
    EXPECT_FALSE(Shown());
    EXPECT_EQ(image->TextureData(), nullptr);
    if (*c.logged) {
        ASSERT_EQ(platform::Log::Lines().size(), 1u);
        EXPECT_EQ(platform::Log::Lines()[0].find(c.logged), 0u) << platform::Log::Lines()[0];
    } else {
        EXPECT_TRUE(platform::Log::Lines().empty());
    }
    EXPECT_EQ(engine.Coroutines().Count(), 0u) << "the load sequence has ended";
}

INSTANTIATE_TEST_SUITE_P(SongCoverLoader, HiddenPanelTest, ::testing::ValuesIn(HIDDEN_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SongCoverLoaderTest, SceneEndingMidLoadLeavesNothingBehind) {
    UseRecord(Copy("green.jpg", "cover.jpg"));
    GameEvents::GameStart();
    engine.Destroy(loader->GetObject());
    Frames(1);
    for (int i = 0; i < 50; ++i) {
        Frames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(engine.Coroutines().Count(), 0u);
    EXPECT_TRUE(platform::Log::Lines().empty());
}
