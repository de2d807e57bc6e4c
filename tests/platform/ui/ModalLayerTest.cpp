// ModalLayer: an open dialog takes the buttons of every canvas beneath its own and gives back
// exactly those when it closes; canvases above it and buttons switched off by others are left.
#include <gtest/gtest.h>

#include <memory>

#include "platform/engine/Engine.h"
#include "platform/engine/ManualClock.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/ModalLayer.h"

using namespace platform;
using namespace platform::ui;

namespace {

// The tests stack canvases by sort order, switch the panel objects on and off, and read the
// outcome from each button's Interactable. ButtonOn makes the button a child of the screen's
// object, which is what ties it to that canvas. No frames are run, so buttons change only when a
// test calls Apply, and each change of a panel needs an Apply before it is checked.
struct ModalLayerTest : ::testing::Test {
    Engine engine{std::make_unique<ManualClock>(1.0 / 60.0)};

    Object& Screen(const char* name, int order) {
        Object& o = engine.CreateObject(name);
        o.AddComponent<Canvas>().SetSortOrder(order);
        return o;
    }
    Button& ButtonOn(Object& parent) { return engine.CreateObject("button", &parent).AddComponent<Button>(); }
};

}  // namespace

TEST_F(ModalLayerTest, AnOpenDialogCoversEveryCanvasBeneathItAndGivesBackWhatItTook) {
    Object& list = Screen("list", 0);
    Object& shell = Screen("shell", 5);
    Object& dialog = Screen("dialog", 10);
    Object& above = Screen("toast", 30);
    Button& row = ButtonOn(list);
    Button& picker = ButtonOn(shell);
    Button& disabled = ButtonOn(shell);
    disabled.SetInteractable(false);  // somebody else's choice
    Button& yes = ButtonOn(dialog);
    Button& toast = ButtonOn(above);
    auto& modal = engine.CreateObject("modal").AddComponent<ModalLayer>();
    modal.panels = {&dialog};
    // Closed before the first Apply, so that pass has to leave the list's button alone.
    dialog.SetActive(false);
    modal.Apply();
    EXPECT_FALSE(modal.Blocking());
    EXPECT_TRUE(row.Interactable());
    dialog.SetActive(true);
    modal.Apply();
    EXPECT_TRUE(modal.Blocking());
    EXPECT_FALSE(row.Interactable());
    EXPECT_FALSE(picker.Interactable());
    EXPECT_TRUE(yes.Interactable());
    EXPECT_TRUE(toast.Interactable());
    // The second pass meets buttons that are already off. If it took them for somebody else's
    // choice and forgot that the first pass had taken them, row and picker would stay off after
    // the dialog closes.
    modal.Apply();  // every frame alike
    EXPECT_FALSE(row.Interactable());
    dialog.SetActive(false);
    modal.Apply();
    EXPECT_TRUE(row.Interactable());
    EXPECT_TRUE(picker.Interactable());
    // It was off before the dialog opened, so closing must not turn it on. Simply enabling every
    // covered button would fail here.
    EXPECT_FALSE(disabled.Interactable());
}

TEST_F(ModalLayerTest, TheTopmostOpenDialogDecides) {
    Object& list = Screen("list", 0);
    Object& box = Screen("box", 10);
    Object& loading = Screen("loading", 20);
    Button& row = ButtonOn(list);
    Button& play = ButtonOn(box);
    Button& cancel = ButtonOn(loading);
    auto& modal = engine.CreateObject("modal").AddComponent<ModalLayer>();
    // Both panels are open, so the higher order, 20, sets the line: the canvases at 0 and 10 are
    // covered, although box is a listed panel itself.
    modal.panels = {&box, &loading};
    modal.Apply();
    EXPECT_FALSE(row.Interactable());
    EXPECT_FALSE(play.Interactable());  // the loading panel is over the play box
    EXPECT_TRUE(cancel.Interactable());
    // Now box at 10 is the topmost open panel. One Apply gives play back and still holds row,
    // whose canvas at 0 lies beneath both.
    loading.SetActive(false);
    modal.Apply();
    EXPECT_FALSE(row.Interactable());
    EXPECT_TRUE(play.Interactable());
}
