// Tests of the game scene's pause control on a real host: P pauses a running game and P again
// resumes it (the control hears keys while everything else is frozen), the overlay shows only
// while paused, losing the window's focus pauses too, a game that is not running (before its
// start, after its end) is not paused by either, and the overlay's Finish ends a paused game.
#include "presentation/PauseOverlay.h"

#include <gtest/gtest.h>

#include "core/GameAssets.h"
#include "core/GameManager.h"
#include "platform/engine/PauseSwitch.h"
#include "support/HostFixture.h"
#include "support/KeyPress.h"

namespace spectrail {
namespace {

struct PauseOverlayTest : testing::HostFixture {
    PauseOverlayTest() {
        platform::Object& root = engine.CreateObject("PauseControl");
        overlayObject = &engine.CreateObject("PauseOverlay", &root);
        control = &root.AddComponent<PauseOverlay>();
        control->overlay = overlayObject;
        Make<GameAssets>("GameAssets");  // the cue of a game ended early
        game = &Make<GameManager>("GameManager");
        pause = engine.GetServices().Get<platform::PauseSwitch>();
        Frames(2);
    }
    void Press(platform::Key key) {
        testing::PressKeyNextFrame(engine, key);
        Frames(2);
    }

    // The window loses the focus in the next frame, as the host reports it.
    void LoseFocus() {
        const int hook = engine.AddHook(platform::Engine::Stage::Input, [this] { engine.GetInput().SetFocusLost(); });
        Frames(1);
        engine.RemoveHook(hook);
        Frames(1);
    }

    platform::Object* overlayObject = nullptr;
    PauseOverlay* control = nullptr;
    GameManager* game = nullptr;
    platform::PauseSwitch* pause = nullptr;
};

TEST_F(PauseOverlayTest, PPausesARunningGameAndPAgainResumesIt) {
    ASSERT_NE(pause, nullptr);
    game->isGameActive = true;
    for (platform::Key key : {platform::Key::P, platform::Key::Escape}) {
        Press(key);
        ASSERT_TRUE(pause->IsPaused());
        const float frozen = Now();
        Frames(30);
        EXPECT_EQ(Now(), frozen);
        EXPECT_TRUE(overlayObject->ActiveSelf());
        Press(key);
        EXPECT_FALSE(pause->IsPaused());
        Frames(1);
        EXPECT_GT(Now(), frozen);
        EXPECT_FALSE(overlayObject->ActiveSelf());
    }
}

TEST_F(PauseOverlayTest, LosingTheFocusPausesARunningGameUntilThePlayerResumes) {
    game->isGameActive = true;
    LoseFocus();
    ASSERT_TRUE(pause->IsPaused());
    EXPECT_TRUE(overlayObject->ActiveSelf());
    LoseFocus();  // a second look away leaves it paused
    EXPECT_TRUE(pause->IsPaused());
    Press(platform::Key::P);
    EXPECT_FALSE(pause->IsPaused());
}

// The overlay's Finish button ends a paused game as the finish button would, and leaves nothing
// frozen behind it: the result panel's sequences run.
TEST_F(PauseOverlayTest, FinishOnTheOverlayEndsAPausedGame) {
    game->isGameActive = true;
    Press(platform::Key::P);
    ASSERT_TRUE(pause->IsPaused());
    control->Finish();
    EXPECT_FALSE(pause->IsPaused());
    EXPECT_FALSE(game->isGameActive);
    Frames(1);
    EXPECT_FALSE(overlayObject->ActiveSelf());
}

TEST_F(PauseOverlayTest, AGameThatIsNotRunningIsNotPaused) {
    game->isGameActive = false;  // before the start delay has passed, or after the song
    Press(platform::Key::Escape);
    LoseFocus();
    EXPECT_FALSE(pause->IsPaused());
    EXPECT_FALSE(overlayObject->ActiveSelf());
}

}  // namespace
}  // namespace spectrail
