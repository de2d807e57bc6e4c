// Tests of AudioDevice::Open and the null device: a real device is asked for on a machine
// without a sound card (and with SDL's dummy driver) and a working device still comes back;
// the null device renders exactly as far as the clock says, never backwards.
#include "platform/audio/device/AudioDevice.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <optional>
#include <string>

#include "platform/audio/Mixer.h"
#include "platform/engine/Log.h"

namespace platform::audio {
namespace {

// Sets an environment variable for one test and puts the old value back.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        setenv(name, value, 1);
    }
    ~ScopedEnv() {
        if (old_) setenv(name_, old_->c_str(), 1);
        else unsetenv(name_);
    }

private:
    const char* name_;
    std::optional<std::string> old_;
};

TEST(AudioDeviceTest, AskingForRealSoundAlwaysGivesAWorkingDevice) {
    Mixer mixer(44100, 2);
    Log::Clear();
    auto device = AudioDevice::Open(mixer, true);
    ASSERT_NE(device, nullptr);
    ASSERT_NE(std::string(device->Name()), "");
    if (std::string(device->Name()) == "null") {  // this machine: no sound card
        EXPECT_EQ(Log::Lines().size(), 1u);
        device->Pump(0.5);
        EXPECT_EQ(mixer.DspFrame(), 22050);
    }
}

TEST(AudioDeviceTest, SdlDriversThatPlayNothingFallBackToTheNullDevice) {
    ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
    Mixer mixer(44100, 2);
    Log::Clear();
    auto device = AudioDevice::Open(mixer, true);
    ASSERT_NE(device, nullptr);
    EXPECT_STREQ(device->Name(), "null");
    ASSERT_EQ(Log::Lines().size(), 1u);
}

TEST(AudioDeviceTest, TheNullDeviceFollowsTheClockExactlyAndSilently) {
    Mixer mixer(44100, 2);
    Log::Clear();
    auto device = AudioDevice::Open(mixer, false);
    EXPECT_STREQ(device->Name(), "null");
    EXPECT_TRUE(Log::Lines().empty());
    double t = 0.0;
    for (int i = 0; i < 600; ++i) device->Pump(t += 1.0 / 60.0);  // ten seconds of 1/60 s frames
    EXPECT_EQ(mixer.DspFrame(), 441000);
    for (double bad : {5.0, -1.0, std::nan(""), std::numeric_limits<double>::infinity()}) {
        device->Pump(bad);
        EXPECT_EQ(mixer.DspFrame(), 441000) << bad;
    }
}

}  // namespace
}  // namespace platform::audio
