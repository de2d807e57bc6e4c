// The menu's options: the volumes move in whole tenths within 0 to 100 %, full screen and touch
// play switch on and off, every change is in the player's settings file at once and is shown on
// the panel, and the scene hears the changes it has to make (the window, the mixer).
#include "shell/OptionsPanel.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "core/GameSettings.h"
#include "platform/storage/TempFolder.h"
#include "platform/ui/Text.h"
#include "support/EngineFixture.h"

using namespace spectrail;

namespace {

struct OptionsPanelTest : spectrail::testing::EngineFixture {
    OptionsPanelTest() {
        Make<GameSettings>("GameSettings").Player().Load(folder.Path() + PlayerSettings::FILE_NAME);
        options = &Make<OptionsPanel>("OptionsPanel");
        options->panel = &engine.CreateObject("Panel");
        for (auto* ref : {&options->musicText, &options->effectsText, &options->fullscreenText, &options->touchText}) {
            *ref = &engine.CreateObject("Value").AddComponent<platform::ui::Text>();
        }
        options->applyFullscreen = [this](bool on) { windowModes.push_back(on); };
        options->applyVolumes = [this](float music, float effects) { volumes.push_back({music, effects}); };
        Frames(1);
    }
    PlayerSettings Stored() const {
        PlayerSettings again;
        again.Load(folder.Path() + PlayerSettings::FILE_NAME);
        return again;
    }

    TempFolder folder;
    OptionsPanel* options = nullptr;
    std::vector<bool> windowModes;
    std::vector<std::pair<float, float>> volumes;
};

}  // namespace

TEST_F(OptionsPanelTest, VolumesMoveInTenthsWithinTheirRangeAndAreStoredAtOnce) {
    options->ChangeMusic(-3);
    options->ChangeEffects(-20);  // far past silence: it stops there
    options->ChangeEffects(2);
    EXPECT_FLOAT_EQ(Stored().MusicVolume(), 0.7f);
    EXPECT_FLOAT_EQ(Stored().EffectsVolume(), 0.2f);
    EXPECT_EQ(options->musicText->GetText(), "70%");
    EXPECT_EQ(options->effectsText->GetText(), "20%");
    ASSERT_EQ(volumes.size(), 3u);
    EXPECT_FLOAT_EQ(volumes.back().first, 0.7f);
    EXPECT_FLOAT_EQ(volumes.back().second, 0.2f);
    options->ChangeMusic(10);
    EXPECT_FLOAT_EQ(Stored().MusicVolume(), 1.0f);
}

TEST_F(OptionsPanelTest, FullScreenAndTouchPlaySwitchAndAreStored) {
    EXPECT_EQ(options->fullscreenText->GetText(), "Off");
    EXPECT_EQ(options->touchText->GetText(), "Off");
    options->ToggleFullscreen();
    options->ToggleTouch();
    EXPECT_TRUE(Stored().Fullscreen());
    EXPECT_TRUE(Stored().TouchControls());
    EXPECT_EQ(options->fullscreenText->GetText(), "On");
    EXPECT_EQ(options->touchText->GetText(), "On");
    EXPECT_EQ(windowModes, std::vector<bool>{true});
    options->ToggleTouch();
    EXPECT_FALSE(Stored().TouchControls());
    EXPECT_EQ(options->touchText->GetText(), "Off");
}

// A --touch run that the player then switches off in the options plays without it from then on.
TEST_F(OptionsPanelTest, ThePlayersChoiceReplacesAOneRunTouchOverride) {
    GameSettings::Instance()->Player().OverrideTouchControls(true);
    options->Show();
    EXPECT_EQ(options->touchText->GetText(), "On");
    options->ToggleTouch();
    EXPECT_FALSE(GameSettings::Instance()->Player().TouchControls());
    EXPECT_FALSE(Stored().TouchControls());
}
