// The whole app headless on the manual clock, as a player goes through it: the splash loads
// the song list after eight seconds, the banner shows there and is gone in the game, the
// difficulty picked in the menu is the one the game plays and the one lit on the way back,
// the sort order survives the trip, and the quit dialog ends the run with the records intact.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "audio/LevelGenerater.h"
#include "core/GameManager.h"
#include "core/GameSettings.h"
#include "core/MusicData.h"
#include "core/MusicDataManager.h"
#include "library/MusicHome.h"
#include "library/MusicItem.h"
#include "platform/engine/Log.h"
#include "platform/engine/Object.h"
#include "platform/storage/DataFolder.h"
#include "platform/storage/FileSystem.h"
#include "platform/storage/TempFolder.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "scenes/MenuScene.h"
#include "scenes/SceneIndex.h"
#include "scenes/Scenes.h"
#include "shell/AdMobManager.h"
#include "shell/DifficulityUI.h"
#include "shell/QuitDialog.h"
#include "support/HostFixture.h"
#include "support/KeyPress.h"

using namespace spectrail;

namespace {

const std::string kSong = std::string(SPECTRAIL_SOURCE_DIR) + "/tests/fixtures/game/clicks_0.5s.mp3";

struct AppFlowTest : spectrail::testing::HostFixture {
    // The data folder is set first, for the record saved below goes into it. A constructor cannot
    // use the fatal assertions, so a failed save is reported with EXPECT_TRUE and the test runs
    // on.
    AppFlowTest() {
        platform::storage::DataFolder::Set(data.Path());
        auto record = MusicData::NewSong(kSong, 22.0f, "");
        record->song_score = 1234;
        EXPECT_TRUE(MusicDataManager::SaveSong(*record, true));
        Scenes::Register(engine, host.GetMixer().SampleRate());
        Scenes::CreateSettings(engine);
    }
    // The limit counts on the engine's clock, which moves only with the frames. The condition is
    // tried before each frame and once more after the last.
    template <class Done>
    bool RunUntil(Done done, double seconds) {
        const double until = engine.GetTime().RealtimeSinceStartupDouble() + seconds;
        while (!done() && engine.GetTime().RealtimeSinceStartupDouble() < until) Frames(1);
        return done();
    }
    // False when the object is missing, has no button, or the button does not take the click.
    bool Click(const char* name) {
        platform::Object* o = engine.Find(name);
        auto* button = o ? o->GetComponent<platform::ui::Button>() : nullptr;
        return button && button->Click();
    }
    platform::ui::Color ColorOf(const char* name) {
        return engine.Find(name)->GetComponent<platform::ui::Image>()->GetColor();
    }
    // The banner counts as up only with all of it in place: the manager, a height above zero and a
    // strip that is active along with its parents.
    bool BannerUp() {
        AdMobManager* ads = AdMobManager::Instance();
        platform::Object* strip = engine.Find("HouseBanner");
        return ads && ads->BannerHeight() > 0.0f && strip && strip->ActiveInHierarchy();
    }
    std::string RecordFile() {
        std::string text;
        platform::storage::FileSystem::ReadText(MusicDataManager::SONGS_FOLDER() + "clicks_0.5s.mp3.json", text);
        return text;
    }

    TempFolder data;
};

}  // namespace

TEST_F(AppFlowTest, SplashMenuGameResultMenuAndQuitKeepTheChoicesAndTheRecords) {
    engine.LoadSceneNow(Scenes::FIRST_SCENE);
    ASSERT_EQ(engine.ActiveScene(), SPLASH_SCENE);
    ASSERT_TRUE(RunUntil([&] { return engine.ActiveScene() == MENU_SCENE; }, 12.0));
    // Twelve seconds only bound the wait above; this line checks the moment itself, to within 0.05
    // s of eight.
    EXPECT_NEAR(engine.GetTime().GameTime(), 8.0, 0.05) << "the splash loads the menu after eight seconds";
    Frames(3);
    EXPECT_TRUE(BannerUp()) << "the banner shows while the song list is up";

    ASSERT_TRUE(Click("DiffEXPERT"));
    // Kept as a value, since the menu is built again after the game and its buttons are looked up
    // by name afresh.
    const platform::ui::Color expertOwn = ColorOf("DiffEXPERT");
    EXPECT_EQ(expertOwn, engine.Find("DifficulityUI")->GetComponent<DifficulityUI>()->btnOldColor[4]);
    MusicHome* home = MenuScene::Home(engine);
    ASSERT_NE(home, nullptr);
    home->OrderIndex(3);  // by score
    const int sort = GameSettings::Instance()->SortItemType;
    ASSERT_FALSE(home->MusicItemList.empty());
    home->MusicItemList.front()->SongNameClick();
    home->PlayClick();
    // The clip decodes on a worker thread: the frames wait for it as a player would.
    for (int i = 0; i < 3000 && engine.ActiveScene() != GAME_SCENE; ++i) {
        // 3000 turns of at least 2 ms give the worker six seconds or more of real time; frames on
        // the manual clock alone would give it almost none.
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        Frames(1);
    }
    ASSERT_EQ(engine.ActiveScene(), GAME_SCENE) << ::testing::PrintToString(platform::Log::Lines());
    Frames(2);
    EXPECT_FALSE(BannerUp()) << "gone in the game";
    ASSERT_TRUE(RunUntil([&] { return GameManager::I() && GameManager::I()->IsGameOVer; }, 60.0));
    ASSERT_NE(LevelGenerater::I(), nullptr);
    EXPECT_FLOAT_EQ(LevelGenerater::I()->NoteSpeed(), GameSettings::Instance()->expert.x) << "played at EXPERT's speed";
    // An interstitial may open over the result panel; the player closes it and goes back.
    if (AdMobManager::Instance()->ad && AdMobManager::Instance()->ad->Showing()) {
        spectrail::testing::PressKeyNextFrame(engine, platform::Key::Escape);
        Frames(2);
    }
    GameManager::I()->QuitGame();
    ASSERT_TRUE(RunUntil([&] { return engine.ActiveScene() == MENU_SCENE; }, 5.0));
    Frames(3);
    EXPECT_EQ(ColorOf("DiffEXPERT"), expertOwn) << "EXPERT is lit after the return";
    // Tells a lit EXPERT from a menu in which all the buttons have one colour.
    EXPECT_NE(ColorOf("DiffMEDIUM"), ColorOf("DiffEXPERT"));
    EXPECT_EQ(GameSettings::Instance()->SortItemType, sort) << "the sort order survives the game";
    EXPECT_TRUE(BannerUp()) << "a fresh banner for the song list";

    // Read after the game has had its chance to write and before the first Escape, so that the
    // comparison below covers the quit dialog alone.
    const std::string record = RecordFile();
    for (int press = 0; press < 3; ++press) {
        spectrail::testing::PressKeyNextFrame(engine, platform::Key::Escape);
        Frames(2);
    }
    platform::Object* dialog = engine.Find("QuitDialogPanel");
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->ActiveSelf());
    // No must close the dialog without asking the engine to quit, so the run goes on and the next
    // Escape can lead to Yes.
    ASSERT_TRUE(Click("QuitNoButton"));
    EXPECT_FALSE(dialog->ActiveSelf());
    EXPECT_FALSE(engine.QuitRequested());
    spectrail::testing::PressKeyNextFrame(engine, platform::Key::Escape);
    Frames(2);
    ASSERT_TRUE(Click("QuitYesButton"));
    EXPECT_TRUE(engine.QuitRequested());
    EXPECT_EQ(RecordFile(), record) << "quitting touches no record";
    // Two empty texts would compare equal above; finding this field proves that there was a record
    // to keep.
    EXPECT_NE(record.find("\"song_score\""), std::string::npos);
}

TEST_F(AppFlowTest, AKeyOnTheSplashSkipsToTheMenu) {
    engine.LoadSceneNow(Scenes::FIRST_SCENE);
    Frames(30);
    spectrail::testing::PressKeyNextFrame(engine, platform::Key::Space);
    ASSERT_TRUE(RunUntil([&] { return engine.ActiveScene() == MENU_SCENE; }, 1.0));
    // The whole run, the 30 frames before the key included, has to stay under a second, well short
    // of the eight the splash would take by itself.
    EXPECT_LT(engine.GetTime().GameTime(), 1.0);
}
