// The screen is built again once when the window turns (either way), never while a dialog is
// open over it, and not at all while the window keeps its shape.
#include <gtest/gtest.h>

#include "platform/engine/Object.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/ModalLayer.h"
#include "shell/OrientationWatch.h"
#include "support/EngineFixture.h"

using namespace spectrail;

namespace {

struct OrientationWatchTest : spectrail::testing::EngineFixture {
    OrientationWatchTest() {
        dialog = &engine.CreateObject("Dialog");
        dialog->AddComponent<platform::ui::Canvas>();
        dialog->SetActive(false);
        auto& layer = Make<platform::ui::ModalLayer>("Modality");
        layer.panels = {dialog};
        watch = &Make<OrientationWatch>("Watch");
        watch->modal = &layer;
        watch->relayout = [this] { ++relayouts; };
    }
    void Screen(float w, float h) {
        engine.GetInput().SetScreenSize({w, h});
        Frames(3);
    }
    platform::Object* dialog = nullptr;
    OrientationWatch* watch = nullptr;
    int relayouts = 0;
};

}  // namespace

TEST_F(OrientationWatchTest, AWideScreenTurnedUprightIsBuiltAgainOnce) {
    Screen(1280.0f, 720.0f);
    Screen(1920.0f, 1080.0f);  // bigger, still wide
    EXPECT_EQ(relayouts, 0);
    Screen(412.0f, 915.0f);
    Screen(360.0f, 640.0f);
    EXPECT_EQ(relayouts, 1);
}

TEST_F(OrientationWatchTest, AnUprightScreenTurnedWideIsBuiltAgainButNotUnderADialog) {
    watch->builtPortrait = true;
    Screen(412.0f, 915.0f);
    dialog->SetActive(true);
    Screen(915.0f, 412.0f);
    EXPECT_EQ(relayouts, 0) << "the open dialog keeps the screen as it is";
    dialog->SetActive(false);
    Frames(1);
    EXPECT_EQ(relayouts, 1);
}
