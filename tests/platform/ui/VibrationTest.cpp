// Vibration: one buzz per call on a connected device; without one, a single log line for the
// whole process however often the game asks.
// Uses a stand-in device, and the real gamepad backend where no pad is plugged in.
#include <gtest/gtest.h>

#include "platform/ui/GamepadVibration.h"
#include "platform/ui/Vibration.h"
#include "support/EngineFixture.h"

using namespace platform::ui;

namespace {

using VibrationTest = spectrail::testing::EngineFixture;

struct FakeDevice : VibrationDevice {
    bool connected = false;
    int rumbles = 0;
    float lastSeconds = 0.0f;
    bool Connected() override { return connected; }
    void Rumble(float, float seconds) override {
        ++rumbles;
        lastSeconds = seconds;
    }
};

}  // namespace

TEST_F(VibrationTest, ConnectedDeviceBuzzesOncePerCall) {
    FakeDevice pad;
    pad.connected = true;
    engine.GetServices().Provide<VibrationDevice>(&pad);
    Vibration& v = Make<Vibration>();
    for (int i = 0; i < 3; ++i) v.Vibrate();
    EXPECT_EQ(pad.rumbles, 3);
    EXPECT_EQ(pad.lastSeconds, Vibration::kSeconds);
    EXPECT_TRUE(platform::Log::Lines().empty());
    engine.GetServices().Provide<VibrationDevice>(nullptr);
}

// The only test in this program that may write the once-per-process line.
TEST_F(VibrationTest, WithoutADeviceOneLogLineNoMatterHowOftenItVibrates) {
    FakeDevice none;
    Vibration& given = engine.CreateObject("bar").AddComponent<Vibration>(none);
    Vibration& desktop = Make<Vibration>("other");  // the real gamepad route
    for (int i = 0; i < 50; ++i) {
        given.Vibrate();
        desktop.Vibrate();
    }
    Make<Vibration>("late").Vibrate();
    EXPECT_EQ(platform::Log::Count("No vibration device; vibration is off"), 1);
    EXPECT_EQ(platform::Log::Lines().size(), 1u);
    EXPECT_EQ(none.rumbles, 0);
}

TEST(GamepadVibration, WithoutAPadRumbleIsANoOp) {
    GamepadVibration pad;
    if (pad.Connected()) GTEST_SKIP() << "a gamepad is plugged in";
    pad.Rumble(1.0f, 0.3f);
    EXPECT_FALSE(pad.Connected());
}
