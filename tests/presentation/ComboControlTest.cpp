// The player's combo control: Space (a pad's X or Y, mapped to it) or the on-screen Combo button
// spends a held multiplier on a combo, only while the game runs; with nothing held the booster
// bar answers with its miss cue. A real booster bar on a real engine.
#include "presentation/ComboControl.h"

#include <gtest/gtest.h>

#include <string>

#include "core/CuePlayer.h"
#include "core/GameAssets.h"
#include "core/GameManager.h"
#include "platform/audio/AudioClip.h"
#include "platform/tween/TweenManager.h"
#include "scoring/BoosterBar.h"
#include "scoring/PlayerData.h"
#include "support/EngineFixture.h"
#include "support/KeyPress.h"

namespace spectrail {
namespace {

GameAssets::Clip Cue(const char* name) { return platform::audio::AudioClip::FromSamples({0.0f}, 1, 8000, name); }

struct ComboControlTest : testing::EngineFixture {
    ComboControlTest() {
        tweens.Attach(engine);
        GameAssets& assets = Make<GameAssets>("GameAssets");
        assets.star_deployed = Cue("star_deployed");
        assets.SetPools({}, {Cue("bad_note")}, {}, {}, {});
        stats = &Make<PlayerData>("PlayerData");
        platform::Object& object = engine.CreateObject("BoosterBar");
        booster = &object.AddComponent<BoosterBar>();
        booster->boosterBar = &engine.CreateObject("Fill", &object);
        game = &Make<GameManager>("GameManager");
        control = &Make<ComboControl>("ComboControl");
        control->booster = booster;
        Frames(1);
        CuePlayer::ClearHistory();
    }
    ~ComboControlTest() override { tweens.Detach(); }
    void PressSpace() {
        testing::PressKeyNextFrame(engine, platform::Key::Space);
        Frames(2);
    }

    platform::tween::TweenManager tweens;
    PlayerData* stats = nullptr;
    BoosterBar* booster = nullptr;
    GameManager* game = nullptr;
    ComboControl* control = nullptr;
};

TEST_F(ComboControlTest, SpaceSpendsAHeldMultiplierWhileTheGameRuns) {
    stats->boosterPhase = BoosterPhase::TWO;
    booster->boosterBar->GetTransform().localScale.z = 1.0f;
    game->isGameActive = false;  // before the start, or after the end
    PressSpace();
    control->Press();
    EXPECT_FALSE(stats->ComboActive);
    EXPECT_TRUE(CuePlayer::History().empty());
    game->isGameActive = true;
    PressSpace();
    EXPECT_TRUE(stats->ComboActive);
    ASSERT_EQ(CuePlayer::History().size(), 1u);
    EXPECT_EQ(std::string(CuePlayer::History()[0].clip), "star_deployed");
}

TEST_F(ComboControlTest, TheButtonWithNothingHeldGetsTheMissCue) {
    game->isGameActive = true;
    stats->boosterPhase = BoosterPhase::ZERO;
    control->Press();
    EXPECT_FALSE(stats->ComboActive);
    ASSERT_EQ(CuePlayer::History().size(), 1u);
    EXPECT_EQ(std::string(CuePlayer::History()[0].clip), "bad_note");
}

}  // namespace
}  // namespace spectrail
