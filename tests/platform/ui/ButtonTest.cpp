// Buttons: listeners run in order, only on an interactable button of an active object, and a
// listener that changes the list during a click does so safely.
// Runs on a headless engine for the objects that carry the buttons.
#include <gtest/gtest.h>

#include <string>

#include "platform/ui/Button.h"
#include "support/EngineFixture.h"

using namespace platform::ui;

namespace {
using ButtonTest = spectrail::testing::EngineFixture;
}  // namespace

TEST_F(ButtonTest, ClickRunsListenersInTheOrderAdded) {
    Button& b = Make<Button>();
    std::string heard;
    b.AddListener([&] { heard += "a"; });
    const int second = b.AddListener([&] { heard += "b"; });
    b.AddListener([&] { heard += "c"; });
    EXPECT_EQ(b.AddListener(nullptr), 0);
    EXPECT_TRUE(b.Click());
    b.RemoveListener(second);
    b.Click();
    EXPECT_EQ(heard, "abcac");
    EXPECT_EQ(b.ListenerCount(), 2u);
}

TEST_F(ButtonTest, NoClickWhenNotInteractableOrHidden) {
    platform::Object& panel = engine.CreateObject("panel");
    Button& b = engine.CreateObject("button", &panel).AddComponent<Button>();
    int clicks = 0;
    b.AddListener([&] { ++clicks; });
    b.SetInteractable(false);
    EXPECT_FALSE(b.Click());
    b.SetInteractable(true);
    panel.SetActive(false);
    EXPECT_FALSE(b.Click());
    panel.SetActive(true);
    EXPECT_TRUE(b.Click());
    EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonTest, ListenersMayChangeTheListDuringAClick) {
    Button& b = Make<Button>();
    std::string heard;
    int victim = 0;
    b.AddListener([&] {
        heard += "a";
        b.RemoveListener(victim);
        b.AddListener([&] { heard += "n"; });
    });
    victim = b.AddListener([&] { heard += "v"; });
    b.Click();
    EXPECT_EQ(heard, "a");  // the removed one is skipped, the new one waits for the next click
    b.RemoveAllListeners();
    b.Click();
    EXPECT_EQ(heard, "a");
}
