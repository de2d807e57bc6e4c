// Where a page's test finds the widgets of one name: shown ones under a canvas only, a button's
// hit area in the page's units, and the labels of its subtree in order.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/WidgetRects.h"
#include "support/EngineFixture.h"

using namespace platform;
using namespace platform::ui;

namespace {

class WidgetRectsTest : public spectrail::testing::EngineFixture {
protected:
    void SetUp() override { engine.GetInput().SetScreenSize({1280.0f, 720.0f}); }
    Object& Canvas() {
        Object& c = engine.CreateObject("canvas");
        c.AddComponent<ui::Canvas>();
        return c;
    }
    // A 200 x 100 point row button at a canvas position with one label per text.
    Object& Row(Object* parent, glm::vec2 at, std::initializer_list<const char*> texts) {
        Object& o = engine.CreateObject("SongRow", parent);
        o.GetTransform().localPosition = {at.x, at.y, 0.0f};
        o.AddComponent<Image>().SetSize({200.0f, 100.0f});
        o.AddComponent<Button>();
        for (const char* t : texts) engine.CreateObject("Label", &o).AddComponent<Text>().SetText(t);
        return o;
    }
    nlohmann::json Rects(const char* name, float scale = 1.0f) {
        return nlohmann::json::parse(WidgetRects::Json(engine, name, scale));
    }
};

TEST_F(WidgetRectsTest, ShownRowsUnderACanvasWithTheirLabels) {
    Object& canvas = Canvas();
    Row(&canvas, {0.25f, 0.5f}, {"Frontiers", "01:00", "MP3"});
    Row(&canvas, {0.75f, 0.5f}, {"Second"}).SetActive(false);
    Row(nullptr, {0.5f, 0.5f}, {"Off canvas"});
    Object& hiddenLabel = Row(&canvas, {0.5f, 0.2f}, {"Shown", "Hidden"});
    hiddenLabel.GetTransform().Children()[1]->GetObject().SetActive(false);

    const nlohmann::json rows = Rects("SongRow");
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(
        rows[0],
        (nlohmann::json{{"x", 220.0}, {"y", 310.0}, {"w", 200.0}, {"h", 100.0}, {"text", "Frontiers | 01:00 | MP3"}}));
    EXPECT_EQ(rows[1]["text"], "Shown");
    EXPECT_EQ(Rects("PlayButton"), nlohmann::json::array());
}

TEST_F(WidgetRectsTest, RectanglesInThePagesUnitsAndLabelsAlone) {
    Object& canvas = Canvas();
    Row(&canvas, {0.25f, 0.5f}, {});
    Object& label = engine.CreateObject("PausedText", &canvas);
    label.GetTransform().localPosition = {0.5f, 0.5f, 0.0f};
    label.AddComponent<Text>().SetText("Paused");

    // Twice as many drawn pixels as the page's: the rectangle halves.
    const nlohmann::json row = Rects("SongRow", 2.0f);
    EXPECT_EQ(row[0], (nlohmann::json{{"x", 110.0}, {"y", 155.0}, {"w", 100.0}, {"h", 50.0}, {"text", ""}}));
    // A label on its own gets a box around its middle, wide enough for its letters.
    const nlohmann::json text = Rects("PausedText");
    ASSERT_EQ(text.size(), 1u);
    EXPECT_EQ(text[0]["text"], "Paused");
    const float w = text[0]["w"], h = text[0]["h"], x = text[0]["x"], y = text[0]["y"];
    EXPECT_GT(w, 36.0f * 3);
    EXPECT_GT(h, 36.0f);
    EXPECT_FLOAT_EQ(x + w / 2, 640.0f);
    EXPECT_FLOAT_EQ(y + h / 2, 360.0f);
}

}  // namespace
