// Tests of AudioDevice::Open and the null device: a real device is asked for on a machine
// without a sound card (and with SDL's dummy driver) and a working device still comes back;
// the null device renders exactly as far as the clock says, never backwards.
#include "platform/audio/device/AudioDevice.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <optional>
#include <string>

#include "platform/audio/Mixer.h"
#include "platform/audio/device/sdl/SdlAudioDevice.h"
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

// SDL's disk driver plays at the rate it is asked for: the mixer's own, or the one named in
// SDL_AUDIO_FREQUENCY, which the mixer then follows while clips keep its rate. It grants the small
// buffer and queues nothing behind it, so the latency is that buffer.
TEST(AudioDeviceTest, TheDiskDriverPlaysAtItsRateWithTheSmallBufferAndTheMixerFollows) {
    for (const char* named : {"", "48000", "22050"}) {
        const std::string file =
            std::filesystem::temp_directory_path() / ("spectrail-device-" + std::to_string(getpid()));
        ScopedEnv driver("SDL_AUDIODRIVER", "disk");
        ScopedEnv out("SDL_DISKAUDIOFILE", file.c_str());
        std::optional<ScopedEnv> rate;
        if (*named) rate.emplace("SDL_AUDIO_FREQUENCY", named);
        Mixer mixer(44100, 2);
        {
            auto device = AudioDevice::Open(mixer, true);
            ASSERT_STREQ(device->Name(), "SDL disk");
            const int expected = *named ? std::atoi(named) : 44100;
            EXPECT_EQ(mixer.SampleRate(), expected) << named;
            EXPECT_EQ(mixer.ClipRate(), 44100);
            EXPECT_EQ(dynamic_cast<SdlAudioDevice&>(*device).BufferFrames(), SdlAudioDevice::SMALL_BUFFER_FRAMES);
            EXPECT_DOUBLE_EQ(mixer.OutputLatency(),
                             static_cast<double>(SdlAudioDevice::SMALL_BUFFER_FRAMES) / expected);
        }
        std::filesystem::remove(file);
    }
}

TEST(AudioDeviceTest, TheDriversQueueIsCountedFromWhatSdlSetsUp) {
    struct Case {
        const char* driver;
        int queued;  // for a 256-frame buffer
    };
    for (const Case& c : {Case{"alsa", 512}, Case{"pulseaudio", 256}, Case{"pipewire", 256}, Case{"disk", 0},
                          Case{"emscripten", 0}, Case{"", 0}}) {
        EXPECT_EQ(SdlAudioDevice::DriverQueueFrames(c.driver, 256), c.queued) << c.driver;
    }
}

}  // namespace
}  // namespace platform::audio
