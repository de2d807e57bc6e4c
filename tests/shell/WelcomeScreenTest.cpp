// The splash sequence on the manual clock: the logo moves in from 2 s, the line grows from
// 3 s, the fade-out starts at 6 s and the next scene loads at 8 s; the parts end where the
// scene placed them whatever their start; a key or a press skips to the next scene at once.
#include <gtest/gtest.h>

#include <glm/glm.hpp>

#include "platform/engine/Object.h"
#include "platform/tween/TweenManager.h"
#include "platform/ui/Image.h"
#include "shell/FadeScreen.h"
#include "shell/WelcomeScreen.h"
#include "support/EngineFixture.h"
#include "support/KeyPress.h"

using namespace spectrail;

namespace {

// Steps the splash frame by frame and checks positions, scale and opacity at chosen game times.
// Loading scene 0 runs Build, which creates the fade overlay, the two logo parts and the line and
// hands them to a new WelcomeScreen. Build reads fadeIn and the start and rest positions from the
// fixture, so a test sets them before the load. Until and RunToLoad both stop as soon as scene 0
// is no longer active.
constexpr int kNext = 1;

struct WelcomeScreenTest : spectrail::testing::EngineFixture {
    WelcomeScreenTest() {
        tweens.Attach(engine);
        engine.RegisterScene(kNext, [](platform::Engine&) {});
        engine.RegisterScene(0, [this](platform::Engine&) { Build(); });
    }
    // The destructor's body runs before the members and the base fixture are destroyed, so the
    // tweens detach while the engine still exists.
    ~WelcomeScreenTest() override { tweens.Detach(); }

    void Build() {
        platform::Object& fadeRoot = engine.CreateObject("Fade");
        overlay = &engine.CreateObject("FadeImage", &fadeRoot);
        // Inactive until fadeImg and isFadeIn are set, so the fade does not become active without
        // its image or in the wrong direction.
        fadeRoot.SetActive(false);
        fade = &fadeRoot.AddComponent<FadeScreen>();
        fade->fadeImg = &overlay->AddComponent<platform::ui::Image>();
        fade->isFadeIn = fadeIn;
        fadeRoot.SetActive(true);

        tovo = &engine.CreateObject("Tovo");
        studio = &engine.CreateObject("Studio");
        line = &engine.CreateObject("Line");
        // The rest positions go in before the splash becomes active. It is given only start
        // positions as fields, so the parts' own transforms are what tell it where they should
        // end.
        tovo->GetTransform().localPosition = tovoRest;
        studio->GetTransform().localPosition = studioRest;
        platform::Object& o = engine.CreateObject("WelcomeScreen");
        o.SetActive(false);
        splash = &o.AddComponent<WelcomeScreen>();
        splash->fadeScreen = fade;
        splash->tovo = tovo;
        splash->studio = studio;
        splash->line = line;
        splash->tovoStart = tovoStart;
        splash->studioStart = studioStart;
        o.SetActive(true);
    }
    // Stops on the first frame at or past the given time, so it can overshoot by up to a frame.
    // The small tolerance keeps a clock that rounding left just under the target from costing one
    // frame more.
    void Until(double seconds) {
        while (engine.ActiveScene() == 0 && engine.GetTime().GameTime() + 1e-9 < seconds) Frames(1);
    }
    // Game time at which the next scene became the active one.
    double RunToLoad() {
        while (engine.ActiveScene() == 0 && engine.GetTime().GameTime() < 20.0) Frames(1);
        // A splash that never moves on ends the loop at about 20 s, so the caller's time check
        // fails instead of the test hanging.
        return engine.GetTime().GameTime();
    }
    float Opacity() const { return fade->Opacity(); }

    platform::tween::TweenManager tweens;
    bool fadeIn = false;
    glm::vec3 tovoRest{0.5f, 0.4f, 0.0f};
    glm::vec3 studioRest{0.5f, 0.6f, 0.0f};
    glm::vec3 tovoStart{0.0f};
    glm::vec3 studioStart{0.0f};
    FadeScreen* fade = nullptr;
    WelcomeScreen* splash = nullptr;
    platform::Object* overlay = nullptr;
    platform::Object* tovo = nullptr;
    platform::Object* studio = nullptr;
    platform::Object* line = nullptr;
};

}  // namespace

TEST_F(WelcomeScreenTest, WithTheDefaultsTheLogoMovesInTheScreenFadesAtSixAndTheMenuLoadsAtEight) {
    engine.LoadSceneNow(0);
    Frames(1);
    EXPECT_EQ(tovo->GetTransform().WorldPosition(), tovoStart);
    EXPECT_EQ(line->GetTransform().localScale.x, 0.0f);
    Until(1.99);
    EXPECT_EQ(tovo->GetTransform().WorldPosition(), tovoStart) << "waits startloadDelay first";
    Until(2.5);
    EXPECT_NE(tovo->GetTransform().WorldPosition(), tovoStart);
    EXPECT_EQ(studio->GetTransform().WorldPosition(), studioStart) << "the second part waits for the first";
    Until(3.5);
    // Half a second into its growth the line must be partly drawn; the wide bounds leave the exact
    // curve open.
    EXPECT_GT(line->GetTransform().localScale.x, 0.1f);
    EXPECT_LT(line->GetTransform().localScale.x, 0.9f);
    Until(5.9);
    EXPECT_FLOAT_EQ(line->GetTransform().localScale.x, 1.0f);
    EXPECT_FLOAT_EQ(Opacity(), 0.0f) << "no fade before 6 s";
    Until(7.0);
    // The fade runs from 6 s to 8 s, so 7 s is halfway. At an even rate the tolerance of 0.05 is
    // 0.1 s of fading.
    EXPECT_NEAR(Opacity(), 0.5f, 0.05f);
    // One and a half frames at 60 a second, so a load that lands one frame late passes and one
    // that lands two late fails.
    EXPECT_NEAR(RunToLoad(), 8.0, 1.5 / 60.0);
    EXPECT_EQ(engine.ActiveScene(), kNext);
}

TEST_F(WelcomeScreenTest, LogoPartsEndExactlyWhereTheScenePlacedThemWhateverTheirStart) {
    const glm::vec3 starts[] = {{0.0f, 0.0f, 0.0f}, {-3.0f, 0.4f, 0.0f}, {9.5f, -2.0f, 1.0f}};
    for (const glm::vec3& start : starts) {
        tovoStart = start;
        // Mirrored, so the two parts come from opposite sides: a start of (-3, 0.4, 0) puts the
        // studio part at (3, -0.4, 0). The checks below are exact, so a move has to finish on the
        // rest position itself and not merely near it.
        studioStart = -start;
        engine.LoadSceneNow(0);
        Until(5.0);
        EXPECT_EQ(tovo->GetTransform().WorldPosition(), tovoRest);
        EXPECT_EQ(studio->GetTransform().WorldPosition(), studioRest);
        engine.LoadSceneNow(kNext);
        Frames(1);
    }
}

TEST_F(WelcomeScreenTest, AFadeInSplashShowsThroughDuringTheFirstTwoSecondsThenTheOverlayGoes) {
    fadeIn = true;
    engine.LoadSceneNow(0);
    Frames(1);
    EXPECT_FLOAT_EQ(Opacity(), 1.0f);
    Until(1.0);
    EXPECT_NEAR(Opacity(), 0.5f, 0.05f);
    // Slightly more than one frame past the end of the fade-in at 2 s, which leaves a frame for
    // the overlay to be switched off.
    Until(2.02);
    EXPECT_FALSE(overlay->ActiveSelf());
    EXPECT_NEAR(RunToLoad(), 8.0, 1.5 / 60.0) << "the fade-in does not change the timing";
}

TEST_F(WelcomeScreenTest, AKeyOrAPressSkipsToTheNextSceneAtOnce) {
    struct Case {
        const char* what;
        // When true, key is ignored; the value in the last case only fills the field.
        bool pointer;
        platform::Key key;
    };
    const Case cases[] = {{"space", false, platform::Key::Space},
                          {"escape", false, platform::Key::Escape},
                          {"return", false, platform::Key::Return},
                          {"a click or tap", true, platform::Key::Space}};
    for (const Case& c : cases) {
        engine.LoadSceneNow(0);
        // Until takes a point on the game clock and not a duration, so the second is added to the
        // current time. The skip then comes long before the splash would load the next scene by
        // itself.
        Until(engine.GetTime().GameTime() + 1.0);
        if (c.pointer) {
            // The press is pushed from the input stage of the frame under test, and the hook is
            // removed after that one frame so that it cannot skip the next case's splash too.
            const int id = engine.AddHook(platform::Engine::Stage::Input, [this] {
                engine.GetInput().PushPointer(
                    {platform::PointerPhase::Down, platform::PointerSource::Touch, 1, glm::vec2(300.0f, 200.0f)});
            });
            Frames(1);
            engine.RemoveHook(id);
        } else {
            spectrail::testing::PressKeyNextFrame(engine, c.key);
            Frames(1);
        }
        EXPECT_EQ(engine.ActiveScene(), kNext) << c.what;
    }
}

TEST_F(WelcomeScreenTest, APointerMovingOrReleasingDoesNotSkip) {
    engine.LoadSceneNow(0);
    // The hook stays on for the whole wait, so every frame brings a move and a release but no
    // press.
    const int id = engine.AddHook(platform::Engine::Stage::Input, [this] {
        engine.GetInput().PushPointer(
            {platform::PointerPhase::Move, platform::PointerSource::Mouse, 0, {10.0f, 10.0f}});
        engine.GetInput().PushPointer({platform::PointerPhase::Up, platform::PointerSource::Mouse, 0, {10.0f, 10.0f}});
    });
    // Well short of the load at 8 s, so leaving scene 0 by now could only be a skip.
    Until(3.0);
    engine.RemoveHook(id);
    EXPECT_EQ(engine.ActiveScene(), 0);
}
