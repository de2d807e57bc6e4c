// Button routing: a press and release over one button clicks it, the topmost canvas wins,
// fingers are their own pointers, sliding off takes the press back, hidden or disabled buttons
// are out of reach, the keyboard focus walks the visible buttons and presses with Return, a
// press holds its button until that pointer lets go, and a paused game's buttons do nothing but
// the pause menu's.
#include <gtest/gtest.h>

#include <string>

#include "platform/ui/Button.h"
#include "platform/ui/ButtonInput.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "support/EngineFixture.h"

using namespace platform;
using namespace platform::ui;

namespace {

class ButtonInputTest : public spectrail::testing::EngineFixture {
protected:
    // A 200 x 100 point button at a canvas position, counting its clicks into `clicks`.
    Button& Add(Object& canvas, const char* name, glm::vec2 at) {
        Object& o = engine.CreateObject(name, &canvas);
        o.GetTransform().localPosition = {at.x, at.y, 0.0f};
        o.AddComponent<Image>().SetSize({200.0f, 100.0f});
        Button& b = o.AddComponent<Button>();
        b.AddListener([this, name] { clicks += name; });
        return b;
    }
    Object& MakeCanvas(int order) {
        Object& c = engine.CreateObject("canvas");
        c.AddComponent<Canvas>().SetSortOrder(order);
        return c;
    }
    void Pointer(PointerPhase phase, glm::vec2 at, PointerSource source = PointerSource::Mouse, int64_t id = 0) {
        engine.GetInput().PushPointer({phase, source, id, at});
    }
    void Press(Key key) {
        Input& in = engine.GetInput();
        in.BeginFrame();
        in.SetKey(key, true);
        router.Route();
        in.SetKey(key, false);
    }
    void Route() {
        router.Route();
        engine.GetInput().BeginFrame();
    }

    ButtonInput router{engine};
    std::string clicks;
};

TEST_F(ButtonInputTest, PressAndReleaseOverTheButtonClicksIt) {
    Object& canvas = MakeCanvas(0);
    Add(canvas, "a", {0.25f, 0.5f});  // 1280x720: spans x 220..420, y 310..410
    Pointer(PointerPhase::Down, {300, 350});
    Route();
    EXPECT_EQ(clicks, "");  // a press alone does nothing yet
    Pointer(PointerPhase::Up, {410, 400});
    Route();
    EXPECT_EQ(clicks, "a");
    // Just outside the edge: no button.
    Pointer(PointerPhase::Down, {425, 350});
    Pointer(PointerPhase::Up, {425, 350});
    Route();
    EXPECT_EQ(clicks, "a");
}

TEST_F(ButtonInputTest, SlidingOffBeforeReleaseTakesThePressBack) {
    Object& canvas = MakeCanvas(0);
    Add(canvas, "a", {0.25f, 0.5f});
    Add(canvas, "b", {0.75f, 0.5f});
    Pointer(PointerPhase::Down, {320, 360});
    Pointer(PointerPhase::Up, {960, 360});  // released over b, pressed on a
    Route();
    EXPECT_EQ(clicks, "");
}

TEST_F(ButtonInputTest, TheHigherCanvasIsOnTop) {
    Object& low = MakeCanvas(0);
    Object& high = MakeCanvas(5);
    Add(high, "top", {0.5f, 0.5f});
    Add(low, "under", {0.5f, 0.5f});  // made later, but on the lower canvas
    Pointer(PointerPhase::Down, {640, 360});
    Pointer(PointerPhase::Up, {640, 360});
    Route();
    EXPECT_EQ(clicks, "top");
}

TEST_F(ButtonInputTest, EachFingerIsItsOwnPointer) {
    Object& canvas = MakeCanvas(0);
    Add(canvas, "a", {0.25f, 0.5f});
    Add(canvas, "b", {0.75f, 0.5f});
    Pointer(PointerPhase::Down, {320, 360}, PointerSource::Touch, 1);
    Pointer(PointerPhase::Down, {960, 360}, PointerSource::Touch, 2);
    Pointer(PointerPhase::Up, {960, 360}, PointerSource::Touch, 2);
    Pointer(PointerPhase::Up, {320, 360}, PointerSource::Touch, 1);
    Route();
    EXPECT_EQ(clicks, "ba");
}

TEST_F(ButtonInputTest, HiddenDisabledAndCanvaslessButtonsAreOutOfReach) {
    Object& canvas = MakeCanvas(0);
    Button& hidden = Add(canvas, "h", {0.2f, 0.5f});
    Button& disabled = Add(canvas, "d", {0.5f, 0.5f});
    Add(canvas, "v", {0.8f, 0.5f});
    hidden.GetObject().SetActive(false);
    disabled.SetInteractable(false);
    Object& loose = engine.CreateObject("loose");  // not under any canvas
    loose.GetTransform().localPosition = {0.5f, 0.9f, 0.0f};
    loose.AddComponent<Button>();
    ASSERT_EQ(router.Reachable().size(), 1u);
    EXPECT_EQ(router.Reachable()[0]->GetObject().Name(), "v");
    EXPECT_EQ(router.HitTest({640, 360}), nullptr);
}

TEST_F(ButtonInputTest, FocusWalksTheGridAndReturnPressesIt) {
    Object& canvas = MakeCanvas(0);
    // Two rows: a b / c d
    Add(canvas, "a", {0.25f, 0.3f});
    Add(canvas, "b", {0.75f, 0.3f});
    Add(canvas, "c", {0.25f, 0.7f});
    Add(canvas, "d", {0.75f, 0.7f});
    std::string path;
    const Key moves[] = {Key::Down, Key::Right, Key::Down, Key::Up, Key::Left, Key::Left, Key::Down, Key::Tab};
    for (Key k : moves) {
        Press(k);
        path += router.Focused()->GetObject().Name();
    }
    // The first press shows the focus on the first button; edges hold; Tab reads on.
    EXPECT_EQ(path, "abdbaacd");
    Press(Key::Return);
    EXPECT_EQ(clicks, "d");
}

TEST_F(ButtonInputTest, AFocusThatGoesOutOfSightIsDropped) {
    Object& canvas = MakeCanvas(0);
    Button& a = Add(canvas, "a", {0.5f, 0.5f});
    Press(Key::Down);
    ASSERT_EQ(router.Focused(), &a);
    a.GetObject().SetActive(false);
    Press(Key::Return);
    EXPECT_EQ(router.Focused(), nullptr);
    EXPECT_EQ(clicks, "");
}

// A running game's buttons sit where the arrow keys steer: the keys never walk onto them (nor
// Return press them), while a pointer still does. A focus set on one by hand is not kept.
TEST_F(ButtonInputTest, ButtonsTheKeysMayNotFocusAreReachedByPointerOnly) {
    Object& canvas = MakeCanvas(0);
    Add(canvas, "a", {0.25f, 0.5f}).SetKeyFocusable(false);
    Add(canvas, "b", {0.75f, 0.5f}).SetKeyFocusable(false);
    for (Key k : {Key::Right, Key::Left, Key::Down, Key::Up, Key::Tab, Key::Return}) {
        Press(k);
        EXPECT_EQ(router.Focused(), nullptr);
    }
    EXPECT_EQ(clicks, "");
    Pointer(PointerPhase::Down, {300, 360});
    Route();
    Pointer(PointerPhase::Up, {300, 360});
    Route();
    EXPECT_EQ(clicks, "a");
    // One focusable button among them takes the focus, and only it.
    Add(canvas, "c", {0.5f, 0.8f});
    for (Key k : {Key::Up, Key::Right, Key::Tab, Key::Left}) {
        Press(k);
        ASSERT_NE(router.Focused(), nullptr);
        EXPECT_EQ(router.Focused()->GetObject().Name(), "c");
    }
}

// A side control acts while held: each finger holds on its own, letting go anywhere releases,
// and a pause lets go of everything held (the hand rests with the game).
TEST_F(ButtonInputTest, APressHoldsItsButtonUntilThatPointerLetsGo) {
    Object& canvas = MakeCanvas(0);
    Button& a = Add(canvas, "a", {0.5f, 0.5f});
    std::string holds;
    a.SetHoldListener([&holds](bool held) { holds += held ? "+" : "-"; });
    Pointer(PointerPhase::Down, {640, 360}, PointerSource::Touch, 1);
    Route();
    EXPECT_TRUE(a.Held());
    Pointer(PointerPhase::Down, {650, 370}, PointerSource::Touch, 2);
    Pointer(PointerPhase::Move, {100, 100}, PointerSource::Touch, 1);
    Route();
    Pointer(PointerPhase::Up, {100, 100}, PointerSource::Touch, 1);  // slid off: let go, no click
    Route();
    EXPECT_TRUE(a.Held());
    EXPECT_EQ(holds, "+");
    Pointer(PointerPhase::Up, {650, 370}, PointerSource::Touch, 2);
    Route();
    EXPECT_FALSE(a.Held());
    EXPECT_EQ(holds, "+-");
    EXPECT_EQ(clicks, "a");  // the second finger went down and up on it
    Pointer(PointerPhase::Down, {640, 360});
    Route();
    engine.SetPaused(true);
    Route();
    EXPECT_FALSE(a.Held());
    EXPECT_EQ(holds, "+-+-");
    engine.SetPaused(false);
    Pointer(PointerPhase::Up, {640, 360});  // the press was taken back by the pause
    Route();
    EXPECT_EQ(holds, "+-+-");
    EXPECT_EQ(clicks, "a");
}

TEST_F(ButtonInputTest, NoButtonActsWhileTheGameIsPaused) {
    Object& canvas = MakeCanvas(0);
    Add(canvas, "a", {0.5f, 0.5f});
    Pointer(PointerPhase::Down, {640, 360});
    Route();
    engine.SetPaused(true);
    Pointer(PointerPhase::Up, {640, 360});  // the press began before the pause
    Route();
    Pointer(PointerPhase::Down, {640, 360});
    Pointer(PointerPhase::Up, {640, 360});
    Route();
    Press(Key::Down);
    Press(Key::Return);
    EXPECT_EQ(clicks, "");
    engine.SetPaused(false);
    Pointer(PointerPhase::Down, {640, 360});
    Pointer(PointerPhase::Up, {640, 360});
    Route();
    EXPECT_EQ(clicks, "a");
}

// The pause's own menu is the one thing a paused game hears: clicks, the focus and Return reach
// only its buttons; once the game runs, every button is in reach again.
TEST_F(ButtonInputTest, OnlyThePausesOwnButtonsActWhilePaused) {
    Object& canvas = MakeCanvas(0);
    Add(canvas, "a", {0.3f, 0.5f});
    Add(canvas, "m", {0.7f, 0.5f}).SetWorksWhilePaused(true);
    engine.SetPaused(true);
    for (const glm::vec2 at : {glm::vec2{384, 360}, glm::vec2{896, 360}}) {
        Pointer(PointerPhase::Down, at);
        Pointer(PointerPhase::Up, at);
        Route();
    }
    Press(Key::Tab);
    Press(Key::Return);
    EXPECT_EQ(clicks, "mm");
    engine.SetPaused(false);
    EXPECT_EQ(router.Reachable().size(), 2u);
}

}  // namespace
