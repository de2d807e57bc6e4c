// The scene fade: fade-in from the scene's start and the overlay taken away, fade-out that
// stays covering, an action sooner than the fade's end, an empty action, and a later fade
// that replaces an earlier one.
#include <gtest/gtest.h>

#include "platform/engine/Object.h"
#include "platform/tween/TweenManager.h"
#include "platform/ui/Image.h"
#include "shell/FadeScreen.h"
#include "support/EngineFixture.h"

using namespace spectrail;

namespace {

// Places a fade with its overlay image on a child object, steps frames by the game clock and
// checks opacity, overlay visibility and how often actions ran. The tween manager has to be
// attached to the engine before a fade is placed. Fades started by hand come after a short wait,
// so that the component has started and hidden its overlay first.
struct FadeScreenTest : spectrail::testing::EngineFixture {
    FadeScreenTest() { tweens.Attach(engine); }
    // Members are destroyed before the base fixture, so the manager lets go of the engine while
    // both still exist.
    ~FadeScreenTest() override { tweens.Detach(); }

    FadeScreen& Place(bool fadeIn, float fadeTime = 2.0f, float actionDelay = 2.0f) {
        platform::Object& root = engine.CreateObject("Fade");
        platform::Object& overlay = engine.CreateObject("FadeImage", &root);
        image = &overlay.AddComponent<platform::ui::Image>();
        // Keeps the component from starting until its image, direction and times are set.
        root.SetActive(false);
        FadeScreen& f = root.AddComponent<FadeScreen>();
        f.fadeImg = image;
        f.isFadeIn = fadeIn;
        f.fadeTime = fadeTime;
        f.actionDelayTime = actionDelay;
        root.SetActive(true);
        return f;
    }
    // Runs frames until the game clock reads `seconds` since the first frame.
    void Until(double seconds) {
        while (engine.GetTime().FrameCount() == 0 || engine.GetTime().GameTime() + 1e-9 < seconds) Frames(1);
    }
    // Asks the whole hierarchy, so the overlay counts as hidden when either it or its parent is
    // switched off.
    bool OverlayShown() const { return image->GetObject().ActiveInHierarchy(); }

    platform::tween::TweenManager tweens;
    platform::ui::Image* image = nullptr;
};

}  // namespace

TEST_F(FadeScreenTest, ASceneThatFadesInShowsThroughOverTwoSecondsAndTheOverlayGoesAtTwo) {
    FadeScreen& f = Place(true);
    // Looks like no wait at all, but with a frame count of 0 one frame still runs, which starts
    // the fade at full cover.
    Until(0.0);
    EXPECT_TRUE(OverlayShown());
    EXPECT_FLOAT_EQ(f.Opacity(), 1.0f);
    EXPECT_EQ(image->GetColor().r, 0.0f) << "black, the default colour";
    Until(1.0);
    EXPECT_NEAR(f.Opacity(), 0.5f, 0.02f);
    // 1.98 and 2.02 bracket the two second end closely, allowing for the length of a frame.
    Until(1.98);
    EXPECT_TRUE(OverlayShown());
    Until(2.02);
    EXPECT_FALSE(OverlayShown()) << "after a fade-in nothing blocks the scene";
    EXPECT_TRUE(f.isFadeIn);
}

TEST_F(FadeScreenTest, AFadeOutCoversTheSceneRunsItsActionAtTheDelayAndStays) {
    FadeScreen& f = Place(false);
    Until(0.1);
    EXPECT_FALSE(OverlayShown()) << "hidden until a fade starts";
    int ran = 0;
    // The clock already reads about 0.1 here, so later waits are measured from the start of the
    // fade.
    const double started = engine.GetTime().GameTime();
    f.Fade(false, [&] { ++ran; });
    EXPECT_FLOAT_EQ(f.Opacity(), 0.0f);
    Until(started + 1.9);
    EXPECT_EQ(ran, 0);
    Until(started + 2.02);
    EXPECT_EQ(ran, 1);
    EXPECT_FLOAT_EQ(f.Opacity(), 1.0f);
    // Two seconds beyond the end show that the overlay stays and the action does not run a second
    // time.
    Until(started + 4.0);
    EXPECT_TRUE(OverlayShown()) << "covering until the scene changes";
    EXPECT_EQ(ran, 1);
}

TEST_F(FadeScreenTest, AnActionDueBeforeTheFadeEndsRunsFirstAndTheFadeInOverlayGoesHalfway) {
    struct Case {
        bool fadeIn;
        bool overlayAfterAction;
    };
    for (const Case c : {Case{true, false}, Case{false, true}}) {
        // The action falls a third of the way through: a linear fade-out would stand near 0.33 and
        // a fade-in near 0.67, both inside the bounds below.
        FadeScreen& f = Place(false, 3.0f, 1.0f);
        Until(engine.GetTime().GameTime() + 0.1);
        // Lies outside any opacity, so an action that never ran fails the lower bound.
        float opacityAtAction = -1.0f;
        f.Fade(c.fadeIn, [&] { opacityAtAction = f.Opacity(); });
        Until(engine.GetTime().GameTime() + 1.1);
        EXPECT_GT(opacityAtAction, 0.2f) << c.fadeIn;
        EXPECT_LT(opacityAtAction, 0.8f) << c.fadeIn;
        EXPECT_EQ(OverlayShown(), c.overlayAfterAction) << c.fadeIn;
        // The action captures locals of this pass by reference, so the fade is removed before they
        // go out of scope.
        engine.Destroy(f.GetObject());
        Frames(1);
    }
}

TEST_F(FadeScreenTest, AnEmptyActionIsAllowedAndALaterFadeReplacesTheEarlierOnesAction) {
    FadeScreen& f = Place(false);
    Until(0.1);
    f.Fade(false, nullptr);
    Until(engine.GetTime().GameTime() + 2.1);
    EXPECT_TRUE(OverlayShown());
    int first = 0;
    int second = 0;
    f.Fade(false, [&] { ++first; });
    // Half of the two second delay, so the first action is still waiting when the second fade
    // begins.
    Until(engine.GetTime().GameTime() + 1.0);
    f.Fade(true, [&] { ++second; });
    // Now 3.1 seconds after the first fade began, well past its delay, so a zero count means its
    // action was dropped and not merely late.
    Until(engine.GetTime().GameTime() + 2.1);
    EXPECT_EQ(first, 0) << "only the latest fade's action runs";
    EXPECT_EQ(second, 1);
    EXPECT_FALSE(OverlayShown());
}
