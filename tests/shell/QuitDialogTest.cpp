// The quit dialog: Escape opens it however often it is pressed, No closes it, Yes asks the
// engine to quit, and the window's close button asks through the dialog while it is up.
#include <gtest/gtest.h>

#include "platform/engine/CloseGuard.h"
#include "platform/engine/Object.h"
#include "shell/QuitDialog.h"
#include "support/EngineFixture.h"
#include "support/KeyPress.h"

using namespace spectrail;

namespace {

// Presses Escape through the engine's input, calls the Yes and No handlers directly and checks the
// panel and the engine's quit request. The panel is hidden and wired to the component before the
// first frame, and the component also serves as the engine's CloseGuard.
struct QuitDialogTest : spectrail::testing::EngineFixture {
    QuitDialogTest() {
        panel = &engine.CreateObject("Dialog");
        panel->SetActive(false);
        quit = &Make<QuitDialog>("QuitDialog");
        quit->dialog = panel;
        Frames(1);
    }
    void Escape() {
        // The press is delivered in the next frame, so the dialog cannot react until Frames(1) has
        // run.
        spectrail::testing::PressKeyNextFrame(engine, platform::Key::Escape);
        Frames(1);
    }
    platform::Object* panel = nullptr;
    QuitDialog* quit = nullptr;
};

}  // namespace

TEST_F(QuitDialogTest, EscapeOpensTheDialogEscapeOnItIsNoAndNeverQuits) {
    EXPECT_FALSE(quit->Shown());
    for (int press = 0; press < 4; ++press) {
        Escape();
        EXPECT_EQ(quit->Shown(), press % 2 == 0) << "press " << press;
        Frames(2);
    }
    EXPECT_FALSE(engine.QuitRequested());
    Escape();
    quit->No();
    EXPECT_FALSE(quit->Shown());
    EXPECT_FALSE(engine.QuitRequested());
    Escape();
    EXPECT_TRUE(quit->Shown()) << "and it opens again";
}

TEST_F(QuitDialogTest, YesQuits) {
    Escape();
    quit->Yes();
    EXPECT_TRUE(engine.QuitRequested());
}

TEST_F(QuitDialogTest, TheWindowsCloseButtonAsksFirstWhileTheDialogIsUpAndQuitsWhenItIsGone) {
    platform::CloseGuard* guard = engine.GetServices().Get<platform::CloseGuard>();
    // The component registers itself as the guard, so the window's close request reaches the same
    // dialog as Escape.
    ASSERT_EQ(guard, quit);
    guard->OnCloseRequested();
    EXPECT_TRUE(quit->Shown());
    EXPECT_FALSE(engine.QuitRequested());
    engine.Destroy(quit->GetObject());
    // After this frame quit and guard point to a destroyed component and must not be used.
    Frames(1);
    EXPECT_EQ(engine.GetServices().Get<platform::CloseGuard>(), nullptr) << "a gone dialog guards nothing";
}

// Where the app cannot quit (a web page), Escape (the browser's back) still closes the open
// panels one by one, and with none left it does nothing: no question with a Yes that leads nowhere.
TEST_F(QuitDialogTest, WhereTheAppCannotQuitEscapeClosesPanelsAndNeverAsks) {
    platform::Object& options = engine.CreateObject("Options");
    quit->escapeClosesFirst = {&options};
    quit->canQuit = false;
    Escape();
    EXPECT_FALSE(quit->Shown());
    Escape();
    options.SetActive(true);
    Escape();
    EXPECT_FALSE(options.ActiveSelf()) << "the open panel closes";
    platform::CloseGuard* guard = engine.GetServices().Get<platform::CloseGuard>();
    ASSERT_EQ(guard, quit);
    guard->OnCloseRequested();
    EXPECT_FALSE(quit->Shown());
    EXPECT_FALSE(engine.QuitRequested());
}
