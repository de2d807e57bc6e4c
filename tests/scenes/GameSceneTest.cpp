// The game scene headless on the manual clock, as a player meets it around one song at HARD:
// the arrows steer and never walk the interface focus onto the running game's buttons (the
// pause's and the result's buttons take it); Retry from the pause (R, or its button through
// the focus) and from the result panel plays the same song at the same difficulty in a fresh,
// running scene; the result panel counts hits and misses; the game's best goes to its
// difficulty, whose best the new-record badge compares with; and the interstitial after it.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "audio/LevelGenerater.h"
#include "core/GameAssets.h"
#include "core/GameManager.h"
#include "core/GameSettings.h"
#include "core/MusicData.h"
#include "core/MusicDataManager.h"
#include "core/SongBests.h"
#include "platform/ads/house/HouseInterstitial.h"
#include "platform/audio/AudioClip.h"
#include "platform/engine/Log.h"
#include "platform/engine/Object.h"
#include "platform/engine/PauseSwitch.h"
#include "platform/storage/DataFolder.h"
#include "platform/storage/FileSystem.h"
#include "platform/storage/TempFolder.h"
#include "platform/ui/Button.h"
#include "platform/ui/ButtonInput.h"
#include "platform/ui/Text.h"
#include "presentation/GameOver.h"
#include "presentation/NoteFeedback.h"
#include "scenes/SceneIndex.h"
#include "scenes/Scenes.h"
#include "scenes/ShellObjects.h"
#include "scoring/PlayerData.h"
#include "shell/AdMobManager.h"
#include "support/HostFixture.h"

using namespace spectrail;
using platform::Key;
using Diff = GameSettings::Diff;

namespace {

const std::string kSong = std::string(SPECTRAIL_SOURCE_DIR) + "/tests/fixtures/game/clicks_0.5s.mp3";

struct GameSceneTest : spectrail::testing::HostFixture {
    GameSceneTest() {
        platform::storage::DataFolder::Set(data.Path());
        Scenes::Register(engine, host.GetMixer().SampleRate());
        Scenes::CreateSettings(engine).SetDiff(static_cast<int>(Diff::HARD));
        clip = platform::audio::AudioClip::LoadFile(kSong, host.GetMixer().SampleRate());
        record = MusicData::NewSong(kSong, clip ? clip->Length() : 0.0f, "");
        record->song_score = 1;  // any game beats the song's own best
        EXPECT_TRUE(MusicDataManager::SaveSong(*record, true));
        GameAssets::I()->Music = clip;
        GameAssets::I()->MusicData = record;
    }
    template <class Done>
    bool RunUntil(Done done, double seconds) {
        const double until = engine.GetTime().RealtimeSinceStartupDouble() + seconds;
        while (!done() && engine.GetTime().RealtimeSinceStartupDouble() < until) Frames(1);
        return done();
    }
    // A key down for one frame and up in the next. The host routes the frame's keys to the
    // buttons before a test's input hook runs, so the press is routed again once it is set, as a
    // window's key arrives before the routing.
    void Press(Key key) {
        auto frames = std::make_shared<int>(0);
        auto id = std::make_shared<int>(0);
        *id = engine.AddHook(platform::Engine::Stage::Input, [this, key, frames, id] {
            engine.GetInput().SetKey(key, *frames == 0);
            if (*frames == 0) engine.GetServices().Get<platform::ui::ButtonInput>()->Route();
            if (++*frames == 2) engine.RemoveHook(*id);
        });
        Frames(2);
    }
    bool Running() { return GameManager::I() && GameManager::I()->isGameActive; }
    bool Paused() { return engine.GetServices().Get<platform::PauseSwitch>()->IsPaused(); }
    platform::ui::Button* Focused() { return engine.GetServices().Get<platform::ui::ButtonInput>()->Focused(); }
    std::string FocusedName() { return Focused() ? Focused()->GetObject().Name() : std::string("none"); }
    // Walks the focus with Tab until it is on `name`; false when it never gets there.
    bool FocusOn(const char* name) {
        for (int i = 0; i < 8 && FocusedName() != name; ++i) Press(Key::Tab);
        return FocusedName() == name;
    }
    // A fresh game scene has started: its judgements begin anew and it runs at HARD.
    bool FreshGameAtHard(int retriesBefore) {
        if (platform::Log::Count("Retrying the song") != retriesBefore + 1) return false;
        if (!RunUntil([&] { return Running(); }, 5.0)) return false;
        return !Paused() && NoteFeedback::Instance() && NoteFeedback::Instance()->Judgements().empty() &&
               GameSettings::Instance()->Difficulity == Diff::HARD &&
               LevelGenerater::I()->NoteSpeed() == GameSettings::Instance()->hard.x;
    }
    bool PlayToTheEnd() {
        return RunUntil([&] { return GameManager::I() && GameManager::I()->IsGameOVer; }, 20.0 + clip->Length());
    }
    std::string Line(const char* name) {
        platform::Object* o = engine.Find(name);
        return o ? o->GetComponent<platform::ui::Text>()->GetText() : std::string();
    }
    bool BadgeShown() { return engine.Find("NewRecordBadge")->ActiveInHierarchy(); }

    TempFolder data;
    std::shared_ptr<platform::audio::AudioClip> clip;
    std::shared_ptr<MusicData> record;
};

}  // namespace

TEST_F(GameSceneTest, TheArrowsSteerTheGameAndTheFocusBelongsToThePauseAndTheResult) {
    ASSERT_TRUE(clip);
    engine.LoadSceneNow(GAME_SCENE);
    ASSERT_TRUE(RunUntil([&] { return Running(); }, 5.0));
    Frames(120);
    for (Key k : {Key::Right, Key::Left, Key::Down, Key::Up, Key::Tab, Key::Right, Key::Return, Key::Return}) {
        Press(k);
        EXPECT_EQ(FocusedName(), "none") << "a focus ring in a running game";
    }
    EXPECT_TRUE(Running()) << "Return ended the game";
    Press(Key::P);
    ASSERT_TRUE(Paused());
    for (const char* name : {"PauseGoOn", "PauseRetry", "PauseFinish"}) EXPECT_TRUE(FocusOn(name)) << name;
    Press(Key::P);
    ASSERT_FALSE(Paused());
    Press(Key::Right);
    EXPECT_EQ(FocusedName(), "none") << "the pause's focus went with the pause";
    ASSERT_TRUE(PlayToTheEnd());
    Frames(2);
    for (const char* name : {"ResultRetry", "BackToMenu"}) EXPECT_TRUE(FocusOn(name)) << name;
}

TEST_F(GameSceneTest, RetryFromThePauseAndFromTheResultPlaysTheSongAgainAtItsDifficulty) {
    ASSERT_TRUE(clip);
    engine.LoadSceneNow(GAME_SCENE);
    ASSERT_TRUE(RunUntil([&] { return Running(); }, 5.0));
    // R does nothing in a running game: only a pause or a result offers a retry.
    Frames(300);
    Press(Key::R);
    EXPECT_EQ(platform::Log::Count("Retrying the song"), 0);
    ASSERT_FALSE(NoteFeedback::Instance()->Judgements().empty());
    // From the pause by its key.
    Press(Key::P);
    ASSERT_TRUE(Paused());
    Press(Key::R);
    EXPECT_TRUE(FreshGameAtHard(0)) << FocusedName();
    // From the pause by its button, through the pad's or keyboard's focus.
    Frames(120);
    Press(Key::P);
    ASSERT_TRUE(FocusOn("PauseRetry"));
    Press(Key::Return);
    EXPECT_TRUE(FreshGameAtHard(1));
    // From the result panel, by its button and by R.
    ASSERT_TRUE(PlayToTheEnd());
    Frames(2);
    ASSERT_TRUE(FocusOn("ResultRetry"));
    Press(Key::Return);
    EXPECT_TRUE(FreshGameAtHard(2));
    ASSERT_TRUE(PlayToTheEnd());
    Frames(2);
    Press(Key::R);
    EXPECT_TRUE(FreshGameAtHard(3));
    EXPECT_EQ(GameAssets::I()->MusicData, record) << "the same song";
}

TEST_F(GameSceneTest, TheResultCountsHitsAndMissesAndTheBestGoesToItsDifficulty) {
    ASSERT_TRUE(clip);
    SongBests before;
    before.Offer(Diff::MEDIUM, 123, 45.0f, 99);
    before.Offer(Diff::HARD, 1'000'000, 99.0f, 98);  // far beyond an idle game's score
    ASSERT_TRUE(before.Save(*record));
    const std::string recordPath = MusicDataManager::SONGS_FOLDER() + MusicDataManager::RecordFileName(*record);

    engine.LoadSceneNow(GAME_SCENE);
    ASSERT_TRUE(PlayToTheEnd());
    Frames(2);
    const PlayerData* stats = PlayerData::Instance();
    const NoteFeedback* feedback = NoteFeedback::Instance();
    ASSERT_GT(stats->TotalHit, 0);
    ASSERT_GT(feedback->Misses(), 0) << "nobody at the controls misses the side lanes";
    EXPECT_EQ(stats->TotalHit + feedback->Misses(), LevelGenerater::I()->TotalNote());
    EXPECT_EQ(Line("HitsText"),
              "Hits: " + std::to_string(stats->TotalHit) + "  Misses: " + std::to_string(feedback->Misses()));
    EXPECT_TRUE(stats->IsNewRecord) << "past the song's own best of 1";
    EXPECT_FALSE(BadgeShown()) << "but not HARD's best";
    const int score = stats->Score();
    EXPECT_EQ(SongBests::For(*record, Diff::HARD).score, 1'000'000) << "a worse game leaves the best";

    // A HARD best the game can beat: the badge, and the new best at HARD alone.
    SongBests low;
    low.Offer(Diff::MEDIUM, 123, 45.0f, 99);
    low.Offer(Diff::HARD, 10, 5.0f, 98);
    ASSERT_TRUE(low.Save(*record));
    GameManager::I()->RetryGame();
    ASSERT_TRUE(RunUntil([&] { return Running(); }, 5.0));
    ASSERT_TRUE(PlayToTheEnd());
    Frames(2);
    EXPECT_TRUE(BadgeShown());
    const SongBests::Best hard = SongBests::For(*record, Diff::HARD);
    EXPECT_EQ(hard.score, score) << "the same idle game scores the same";
    EXPECT_FLOAT_EQ(hard.accuracy, PlayerData::Instance()->Rate());
    EXPECT_GT(hard.date, 98);
    EXPECT_EQ(SongBests::For(*record, Diff::MEDIUM).score, 123);
    std::string text;
    ASSERT_TRUE(platform::storage::FileSystem::ReadText(recordPath, text));
    EXPECT_NE(text.find("\"song_score\":" + std::to_string(score) + ","), std::string::npos)
        << "the record keeps the best of any difficulty: " << text;
}

// The interstitial after a game waits until the result has been in sight, shows the game's own
// figures, and the key that closes it does only that: the next R retries.
TEST_F(GameSceneTest, TheInterstitialComesAfterTheResultAndItsClosingKeyIsNotARetry) {
    ASSERT_TRUE(clip);
    platform::Object& o = engine.CreateObject("AdMobManager");
    o.SetActive(false);
    AdMobManager& ads = o.AddComponent<AdMobManager>();
    ads.adsOptions.house.messages = {"a tip"};
    ads.adsOptions.house.headline = &ShellObjects::GameFigures;
    o.SetActive(true);
    engine.LoadSceneNow(GAME_SCENE);
    ASSERT_TRUE(PlayToTheEnd());
    Frames(30);
    ASSERT_TRUE(ads.ad && ads.ad->IsLoaded());
    EXPECT_FALSE(ads.ad->Showing()) << "the result is read first";
    Frames(150);
    // The draw may say no (one game in five): this game's ad opens all the same.
    if (!ads.ad->Showing()) ads.ShowAd(100.0f);
    ASSERT_TRUE(ads.ad->Showing());
    const auto& house = static_cast<const platform::ads::HouseInterstitial&>(*ads.ad);
    const std::string score = std::to_string(PlayerData::Instance()->Score());
    EXPECT_EQ(
        house.Headline().rfind(score + " at HARD, " + std::to_string(PlayerData::Instance()->TotalHit) + " hits", 0),
        0u)
        << house.Headline();
    Press(Key::R);
    EXPECT_FALSE(ads.ad && ads.ad->Showing());
    Frames(2);
    EXPECT_EQ(platform::Log::Count("Retrying the song"), 0) << "the key closed the ad, no more";
    Press(Key::R);
    EXPECT_TRUE(FreshGameAtHard(0));
}

// A player on a touch screen has no keyboard to read about: the house tips they get and the
// pause's hint speak of the screen and its buttons, while a keyboard player's still name keys.
TEST_F(GameSceneTest, ATouchPlayerReadsOfTapsNotKeysInTheTipsAndThePause) {
    const auto namesAKey = [](const std::string& text) {
        for (const char* word : {"key", "Key", "Space", "Escape", "F11", "Press ", "P or"}) {
            if (text.find(word) != std::string::npos) return true;
        }
        return false;
    };
    for (const bool touch : {true, false}) {
        GameSettings::Instance()->Player().OverrideTouchControls(touch);
        AdMobManager& ads = ShellObjects::PlaceAds(engine);
        const platform::ads::HouseAdContent& house = ads.adsOptions.house;
        ASSERT_EQ(house.touchMessages.size(), house.messages.size()) << "one turn over both lists";
        ASSERT_TRUE(house.touchPlay);
        EXPECT_EQ(house.touchPlay(), touch);
        bool keyboardTipNamesAKey = false;
        for (size_t i = 0; i < house.messages.size(); ++i) {
            EXPECT_FALSE(namesAKey(house.touchMessages[i])) << house.touchMessages[i];
            keyboardTipNamesAKey = keyboardTipNamesAKey || namesAKey(house.messages[i]);
        }
        EXPECT_TRUE(keyboardTipNamesAKey);
        engine.LoadSceneNow(GAME_SCENE);
        Frames(2);
        EXPECT_EQ(namesAKey(Line("PausedHint")), !touch) << Line("PausedHint");
        const auto* retry = engine.Find("ResultRetry")->GetComponent<platform::ui::Text>();
        EXPECT_EQ(retry->GetText().find("(R)") == std::string::npos, touch) << retry->GetText();
    }
}
