// The chart style picker: it opens on the style of the player's settings file, SetStyle clamps,
// stores the choice in that file at once and leaves exactly the chosen button in its own colour;
// a button without a picture is passed over while the others still show the choice.
#include "shell/ChartStylePicker.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/GameSettings.h"
#include "platform/engine/Object.h"
#include "platform/storage/TempFolder.h"
#include "platform/ui/Image.h"
#include "support/EngineFixture.h"

using namespace spectrail;
using platform::ui::Color;

namespace {

const Color kOwn[] = {{0.9f, 0.5f, 0.2f, 1}, {0.2f, 0.6f, 0.9f, 1}};
const Color kFaded{0.3f, 0.3f, 0.35f, 1};

struct ChartStylePickerTest : spectrail::testing::EngineFixture {
    ChartStylePickerTest() { Make<GameSettings>("GameSettings").Player().Load(File()); }
    std::string File() const { return folder.Path() + PlayerSettings::FILE_NAME; }
    // The picker with its two buttons (Classic, Tuned), the second with or without a picture.
    ChartStylePicker& Build(bool tunedHasImage = true) {
        platform::Object& o = engine.CreateObject("ChartStylePicker");
        o.SetActive(false);
        ChartStylePicker& p = o.AddComponent<ChartStylePicker>();
        for (size_t i = 0; i < 2; ++i) {
            platform::Object& b = engine.CreateObject("StyleButton", &o);
            if (i == 0 || tunedHasImage) b.AddComponent<platform::ui::Image>().SetColor(kOwn[i]);
            p.btn.push_back(&b);
            buttons.push_back(&b);
        }
        p.fadeColor = kFaded;
        o.SetActive(true);
        Frames(1);
        return p;
    }
    Color ColorOf(size_t i) const { return buttons[i]->GetComponent<platform::ui::Image>()->GetColor(); }
    ChartStyle Stored() const {
        PlayerSettings again;
        again.Load(File());
        return again.Style();
    }

    TempFolder folder;
    std::vector<platform::Object*> buttons;
};

}  // namespace

TEST_F(ChartStylePickerTest, SetStyleClampsStoresTheChoiceAndHighlightsExactlyThatButton) {
    GameSettings::Instance()->Player().SetChartStyle(ChartStyle::Classic);
    ChartStylePicker& picker = Build();
    EXPECT_EQ(picker.Selected(), 0) << "the settings file's style at the start";
    EXPECT_EQ(ColorOf(0), kOwn[0]);
    EXPECT_EQ(ColorOf(1), kFaded);
    struct Case {
        int index;
        ChartStyle chosen;
    };
    const Case cases[] = {{5, ChartStyle::Tuned}, {-2, ChartStyle::Classic}, {1, ChartStyle::Tuned}};
    for (const Case& c : cases) {
        picker.SetStyle(c.index);
        const size_t chosen = static_cast<size_t>(c.chosen);
        EXPECT_EQ(picker.Selected(), static_cast<int>(chosen)) << c.index;
        EXPECT_EQ(GameSettings::Instance()->Player().Style(), c.chosen) << c.index;
        EXPECT_EQ(Stored(), c.chosen) << c.index;
        EXPECT_EQ(ColorOf(chosen), kOwn[chosen]) << c.index;
        EXPECT_EQ(ColorOf(1 - chosen), kFaded) << c.index;
    }
}

TEST_F(ChartStylePickerTest, AButtonWithoutAPictureIsPassedOverAndTheOthersStillShowTheChoice) {
    ChartStylePicker& picker = Build(false);
    EXPECT_EQ(picker.Selected(), 1) << "Tuned, the default style";
    EXPECT_EQ(ColorOf(0), kFaded);
    picker.SetStyle(0);
    EXPECT_EQ(ColorOf(0), kOwn[0]);
    EXPECT_EQ(Stored(), ChartStyle::Classic);
    picker.SetStyle(1);
    EXPECT_EQ(ColorOf(0), kFaded);
    EXPECT_EQ(Stored(), ChartStyle::Tuned);
}
