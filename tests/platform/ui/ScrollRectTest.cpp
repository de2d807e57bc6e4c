// ScrollRect: the normalised position against the offset in points, scrolling by wheel and
// drag, content that fits, and content that changes size under the view.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

#include "platform/engine/Engine.h"
#include "platform/engine/ManualClock.h"
#include "platform/ui/ScrollRect.h"

using platform::ui::ScrollRect;

namespace {

// The tests move the view by one route, such as a normalised position, a scroll delta or a new
// size, and read the result by another. A viewport 500 high over content 1500 high leaves a range
// of 1000 points, and the offset from the top is (1 - y) times that range. No frames are run, so
// every call has to take effect at once.
struct ScrollRectTest : ::testing::Test {
    platform::Engine engine{std::make_unique<platform::ManualClock>(1.0 / 60.0)};
    ScrollRect& view = engine.CreateObject("list").AddComponent<ScrollRect>();

    void SetUp() override {
        view.SetViewportSize({400.0f, 500.0f});
        view.SetContentSize({400.0f, 1500.0f});  // 1000 points to scroll
    }
};

}  // namespace

TEST_F(ScrollRectTest, NormalisedPositionRunsFromTopOneToBottomZero) {
    struct Case {
        float y;
        float offset;
    };
    // For y = 0.25 the offset is 0.75 * 1000 = 750. The values 2 and -1 are held to 1 and 0,
    // giving offsets 0 and 1000.
    const Case cases[] = {{1.0f, 0.0f}, {0.0f, 1000.0f}, {0.25f, 750.0f}, {2.0f, 0.0f}, {-1.0f, 1000.0f}};
    for (const Case& c : cases) {
        view.SetNormalizedPosition({0.0f, c.y});
        EXPECT_FLOAT_EQ(view.VerticalOffset(), c.offset) << c.y;
        EXPECT_FLOAT_EQ(view.NormalizedPosition().y, std::clamp(c.y, 0.0f, 1.0f)) << c.y;
    }
    // Halfway is used so that a NaN wrongly taken as either end would show.
    view.SetNormalizedPosition({0.0f, 0.5f});
    view.SetNormalizedPosition({0.0f, std::numeric_limits<float>::quiet_NaN()});
    EXPECT_FLOAT_EQ(view.NormalizedPosition().y, 0.5f);
}

TEST_F(ScrollRectTest, ScrollingUpMovesTowardTheTopAndStopsAtTheEnds) {
    view.SetNormalizedPosition({0.0f, 1.0f});
    // The delta is subtracted from the offset: 0 + 300 = 300, then 300 - 100 = 200 for the next
    // call.
    view.Scroll({0.0f, -300.0f});  // wheel down / drag up: further into the list
    EXPECT_FLOAT_EQ(view.VerticalOffset(), 300.0f);
    view.Scroll({0.0f, 100.0f});
    EXPECT_FLOAT_EQ(view.VerticalOffset(), 200.0f);
    view.Scroll({0.0f, 5000.0f});
    EXPECT_FLOAT_EQ(view.NormalizedPosition().y, 1.0f);
    view.Scroll({0.0f, -5000.0f});
    EXPECT_FLOAT_EQ(view.NormalizedPosition().y, 0.0f);
    // Clamping alone would send an infinite upward scroll to the top, at 1. Staying at 0 shows
    // that the input is ignored.
    view.Scroll({0.0f, std::numeric_limits<float>::infinity()});
    EXPECT_FLOAT_EQ(view.NormalizedPosition().y, 0.0f);
}

TEST_F(ScrollRectTest, ContentThatFitsHasNothingToScroll) {
    view.SetContentSize({400.0f, 200.0f});
    view.Scroll({0.0f, -100.0f});
    EXPECT_FLOAT_EQ(view.VerticalOffset(), 0.0f);
    // With 200 points of content in a view of 500 the range is 0, not -300, and the position reads
    // 1 even when the bottom is asked for.
    view.SetNormalizedPosition({0.0f, 0.0f});
    EXPECT_FLOAT_EQ(view.NormalizedPosition().y, 1.0f);
    EXPECT_EQ(view.ScrollRange(), glm::vec2(0.0f, 0.0f));
}

TEST_F(ScrollRectTest, ShrinkingContentKeepsTheViewInsideIt) {
    view.SetNormalizedPosition({0.0f, 0.0f});  // at the bottom, offset 1000
    // The range falls to 900 - 500 = 400, so the offset is pulled back from 1000 to 400.
    view.SetContentSize({400.0f, 900.0f});     // now only 400 to scroll
    EXPECT_FLOAT_EQ(view.VerticalOffset(), 400.0f);
    // The range is now 2500 and the offset stays 400, so the normalised position moves from 0 to
    // 0.84.
    view.SetContentSize({400.0f, 3000.0f});  // growing keeps the place in points
    EXPECT_FLOAT_EQ(view.VerticalOffset(), 400.0f);
    view.SetViewportSize({-5.0f, std::nanf("")});
    EXPECT_EQ(view.ViewportSize(), glm::vec2(0.0f, 0.0f));
}
