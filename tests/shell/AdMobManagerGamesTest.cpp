// Ten whole games headless in the real game scene, one after another in one run as a player
// plays them: the result screen offers the interstitial at its chance, drawn from the engine's
// random source, so a fixed seed gives the same offers every run; each offer opens a loaded
// house ad over the panel once the panel has been in sight for a moment, and Escape closes it
// for the next game.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "core/GameAssets.h"
#include "core/GameManager.h"
#include "core/GameSettings.h"
#include "core/MusicData.h"
#include "platform/audio/AudioClip.h"
#include "platform/engine/Log.h"
#include "platform/storage/DataFolder.h"
#include "platform/storage/TempFolder.h"
#include "presentation/GameOver.h"
#include "scenes/SceneIndex.h"
#include "scenes/Scenes.h"
#include "shell/AdMobManager.h"
#include "support/HostFixture.h"
#include "support/KeyPress.h"

using namespace spectrail;

namespace {

struct AdMobManagerGamesTest : spectrail::testing::HostFixture {
    AdMobManagerGamesTest() {
        platform::storage::DataFolder::Set(data.Path());
        Scenes::Register(engine, host.GetMixer().SampleRate());
        Scenes::CreateSettings(engine).SetDiff(4);
        platform::Object& o = engine.CreateObject("AdMobManager");
        o.SetActive(false);
        o.AddComponent<AdMobManager>().adsOptions.house.messages = {"a tip"};
        o.SetActive(true);
        const std::string song = std::string(SPECTRAIL_SOURCE_DIR) + "/tests/fixtures/game/clicks_0.5s.mp3";
        clip = platform::audio::AudioClip::LoadFile(song, host.GetMixer().SampleRate());
    }

    // Plays one game to its result screen; true when an interstitial opened over it.
    bool PlayOneGame() {
        GameAssets& assets = *GameAssets::I();
        assets.Music = clip;
        assets.MusicData = MusicData::NewSong("/music/clicks.mp3", clip->Length(), "");
        engine.LoadSceneNow(GAME_SCENE);
        const double limit = engine.GetTime().RealtimeSinceStartupDouble() + 40.0 + clip->Length();
        while (GameManager::I() && !GameManager::I()->IsGameOVer &&
               engine.GetTime().RealtimeSinceStartupDouble() < limit) {
            Frames(1);
        }
        // The panel is read first: nothing covers it until it has been in sight for its moment.
        const auto showing = [] { return AdMobManager::Instance()->ad && AdMobManager::Instance()->ad->Showing(); };
        const GameOver* panel = engine.Find("GameOverPanel")->GetComponent<GameOver>();
        const int moment = static_cast<int>(panel->adDelay * 60.0f);
        Frames(moment - 3);
        EXPECT_FALSE(showing()) << "an interstitial over a panel nobody has read yet";
        Frames(6);
        const bool opened = showing();
        if (opened) {
            spectrail::testing::PressKeyNextFrame(engine, platform::Key::Escape);
            Frames(3);
        }
        return opened;
    }

    std::vector<bool> TenGames(uint64_t seed) {
        engine.GetRandom().Seed(seed);
        std::vector<bool> opened;
        for (int game = 0; game < 10; ++game) {
            opened.push_back(PlayOneGame());
            EXPECT_TRUE(GameManager::I() && GameManager::I()->IsGameOVer) << "game " << game << " did not finish";
            EXPECT_FALSE(AdMobManager::Instance()->ad->Showing()) << "Escape closed it";
        }
        return opened;
    }

    TempFolder data;
    std::shared_ptr<platform::audio::AudioClip> clip;
};

}  // namespace

TEST_F(AdMobManagerGamesTest, TenFinishedGamesOfferTheInterstitialAboutEightTimesUnderAFixedSeed) {
    ASSERT_TRUE(clip);
    std::vector<std::vector<bool>> runs;
    int offers = 0;
    for (uint64_t seed = 1; seed <= 10; ++seed) {
        const std::vector<bool> run = TenGames(seed);
        const int count = static_cast<int>(std::count(run.begin(), run.end(), true));
        // 81 draws in 100 pass: ten games land near eight.
        EXPECT_GE(count, 5) << "seed " << seed;
        offers += count;
        runs.push_back(run);
    }
    EXPECT_GE(offers, 70) << "of 100 games";
    EXPECT_LE(offers, 92) << "of 100 games";
    EXPECT_EQ(TenGames(3), runs[2]) << "the same seed offers at the same games";
    EXPECT_EQ(platform::Log::Count("Ad Opening!"), platform::Log::Count("Ad Closed!"));
    EXPECT_EQ(platform::Log::Count("Ad Loaded!"), platform::Log::Count("Ad Closed!") + 1)
        << "every closed ad was followed by a fresh one";
}
