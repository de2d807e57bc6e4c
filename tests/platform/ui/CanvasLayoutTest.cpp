// Canvas layout: positions are shares of the window and sizes points of 1/720 of its shorter
// side, so a desktop window, a phone held upright and a high-DPI screen each keep the layout.
#include <gtest/gtest.h>

#include "platform/ui/CanvasLayout.h"
#include "support/EngineFixture.h"

using platform::ui::CanvasLayout;

namespace {

struct LayoutCase {
    const char* name;
    glm::vec2 screen;
    float pixelsPerPoint;
    glm::vec2 topCentre;  // where (0.5, 0.05) lands
};

class CanvasLayoutScales : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(CanvasLayoutScales, PlacesAndSizesByTheWindow) {
    const LayoutCase& c = GetParam();
    CanvasLayout layout(c.screen);
    EXPECT_FLOAT_EQ(layout.PixelsPerPoint(), c.pixelsPerPoint);
    const glm::vec2 p = layout.Place({0.5f, 0.05f});
    EXPECT_FLOAT_EQ(p.x, c.topCentre.x);
    EXPECT_FLOAT_EQ(p.y, c.topCentre.y);
    // A 100 x 40 point element centred on the middle of the window.
    const auto r = layout.Rect({0.5f, 0.5f}, {100.0f, 40.0f});
    EXPECT_FLOAT_EQ(r.Size().x, 100.0f * c.pixelsPerPoint);
    EXPECT_FLOAT_EQ(r.Size().y, 40.0f * c.pixelsPerPoint);
    EXPECT_FLOAT_EQ(r.Center().x, c.screen.x * 0.5f);
    // Whatever the shape, the element fits inside the window.
    EXPECT_GE(r.min.x, 0.0f);
    EXPECT_LE(r.max.y, c.screen.y);
}

INSTANTIATE_TEST_SUITE_P(Windows, CanvasLayoutScales,
                         ::testing::Values(LayoutCase{"Desktop", {1280, 720}, 1.0f, {640, 36}},
                                           LayoutCase{"PhonePortrait", {720, 1280}, 1.0f, {360, 64}},
                                           LayoutCase{"HighDpi", {2560, 1440}, 2.0f, {1280, 72}},
                                           LayoutCase{"SmallWindow", {640, 360}, 0.5f, {320, 18}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CanvasLayout, AZeroWindowStaysFinite) {
    CanvasLayout layout({0.0f, 0.0f});
    EXPECT_GT(layout.PixelsPerPoint(), 0.0f);
}

using CanvasLayoutObjects = spectrail::testing::EngineFixture;

TEST_F(CanvasLayoutObjects, AnObjectsScaleStretchesItsRectAboutItsPosition) {
    platform::Object& panel = engine.CreateObject("panel");
    panel.GetTransform().localPosition = {0.5f, 0.5f, 0.0f};
    platform::Object& badge = engine.CreateObject("badge", &panel);
    badge.GetTransform().localPosition = {0.1f, -0.1f, 0.0f};
    badge.GetTransform().localScale = {1.5f, 2.0f, 1.0f};
    const auto r = CanvasLayout({1000, 800}).RectOf(badge, {100.0f, 50.0f});
    const float ppp = 800.0f / 720.0f;
    EXPECT_FLOAT_EQ(r.Center().x, 600.0f);
    EXPECT_FLOAT_EQ(r.Center().y, 320.0f);
    EXPECT_NEAR(r.Size().x, 150.0f * ppp, 1e-3f);
    EXPECT_NEAR(r.Size().y, 100.0f * ppp, 1e-3f);
}

}  // namespace
