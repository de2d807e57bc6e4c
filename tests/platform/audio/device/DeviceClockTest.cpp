// Tests of DeviceClock on a sound card simulated by hand: a card that plays a buffer every so
// many milliseconds of system time, slower or faster than its nominal rate. The clock must end
// where the card's played position is, move smoothly, never go back, freeze across a pause and
// fall back to the system clock when the device reports nothing.
#include "platform/audio/device/DeviceClock.h"

#include <gtest/gtest.h>

#include <cmath>

namespace platform::audio {
namespace {

// A device whose reports the test writes.
class FakeDevice : public AudioDevice {
public:
    const char* Name() const override { return "fake"; }
    void Pump(double) override {}
    bool PlayedSeconds(double& played, double& at) const override {
        if (!reported) return false;
        played = playedSeconds;
        at = reportedAt;
        return true;
    }
    bool reported = false;
    double playedSeconds = 0.0;
    double reportedAt = 0.0;
};

// System time and a card on it: buffers of `bufferSeconds` of sound, one every
// bufferSeconds * `slowness` seconds of system time.
struct SimulatedCard {
    FakeDevice device;
    double system = 100.0;  // an arbitrary start: the clock must not care
    double bufferSeconds = 512.0 / 44100.0;
    double slowness = 1.0;
    double nextCallback = 100.0;
    int64_t buffers = 0;

    // Moves system time on, calling back as the card would on the way.
    void Advance(double seconds) {
        const double end = system + seconds;
        while (nextCallback <= end) {
            ++buffers;
            // One buffer handed over: everything before it is played.
            device.playedSeconds = static_cast<double>(buffers - 1) * bufferSeconds;
            device.reportedAt = nextCallback;
            device.reported = true;
            nextCallback += bufferSeconds * slowness;
        }
        system = end;
    }
    // The true played position at the current system time, between callbacks.
    double Played() const {
        const double sinceLast = system - device.reportedAt;
        return device.playedSeconds + std::min(sinceLast / slowness, bufferSeconds);
    }
};

struct DriftCase {
    const char* name;
    double slowness;
    double frameSeconds;
};

class DeviceClockDriftTest : public testing::TestWithParam<DriftCase> {};

TEST_P(DeviceClockDriftTest, EndsWhereTheCardIsAndNeverGoesBack) {
    const DriftCase c = GetParam();
    SimulatedCard card;
    card.slowness = c.slowness;
    DeviceClock clock(card.device, [&] { return card.system; });
    double last = clock.Now();
    double worstStep = 0.0;
    for (int frame = 0; frame < static_cast<int>(600.0 / c.frameSeconds); ++frame) {  // ten minutes
        card.Advance(c.frameSeconds);
        const double now = clock.Now();
        ASSERT_GE(now, last) << "frame " << frame;
        worstStep = std::max(worstStep, now - last);
        last = now;
    }
    EXPECT_NEAR(last, card.Played(), 0.002);
    // Smooth: no frame moves much more than a frame's worth of time.
    EXPECT_LT(worstStep, c.frameSeconds * 1.6);
}

INSTANTIATE_TEST_SUITE_P(Cards, DeviceClockDriftTest,
                         testing::Values(DriftCase{"TwoPercentSlow", 1.02, 1.0 / 60.0},
                                         DriftCase{"OnePercentFast", 0.99, 1.0 / 60.0},
                                         DriftCase{"ExactAt144Hz", 1.0, 1.0 / 144.0},
                                         DriftCase{"SlowAt30Hz", 1.02, 1.0 / 30.0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DeviceClockTest, ACardThatStallsStopsTheClockAndItCatchesUpWithoutGoingBack) {
    SimulatedCard card;
    DeviceClock clock(card.device, [&] { return card.system; });
    for (int i = 0; i < 60; ++i) card.Advance(1.0 / 60.0), clock.Now();
    const double beforeStall = card.Played();
    card.nextCallback += 0.5;  // the card goes quiet for half a second
    double last = clock.Now();
    for (int i = 0; i < 30; ++i) {
        card.Advance(1.0 / 60.0);
        const double now = clock.Now();
        ASSERT_GE(now, last);
        last = now;
    }
    // Stopped soon after the last report, not half a second on.
    EXPECT_LT(last, beforeStall + DeviceClock::MAX_EXTRAPOLATION + 0.05);
    for (int i = 0; i < 120; ++i) card.Advance(1.0 / 60.0), last = clock.Now();
    EXPECT_NEAR(last, card.Played(), 0.002);
}

TEST(DeviceClockTest, PauseFreezesTheReadingAndResumeGoesOnFromIt) {
    SimulatedCard card;
    DeviceClock clock(card.device, [&] { return card.system; });
    for (int i = 0; i < 120; ++i) card.Advance(1.0 / 60.0), clock.Now();
    clock.SetPaused(true);
    const double frozen = clock.Now();
    // A paused mixer renders nothing: the card reports the same played position all along.
    const double playedAtPause = card.device.playedSeconds;
    for (int i = 0; i < 300; ++i) {
        card.Advance(1.0 / 60.0);
        card.device.playedSeconds = playedAtPause;
        EXPECT_EQ(clock.Now(), frozen);
    }
    clock.SetPaused(false);
    card.buffers = static_cast<int64_t>(std::llround(playedAtPause / card.bufferSeconds)) + 1;
    card.Advance(1.0 / 60.0);
    const double resumed = clock.Now();
    EXPECT_GE(resumed, frozen);
    EXPECT_LT(resumed - frozen, 0.03);  // a frame or so, not the five seconds of the pause
}

TEST(DeviceClockTest, WithoutReportsItIsTheSystemClock) {
    FakeDevice silent;
    double system = 50.0;
    DeviceClock clock(silent, [&] { return system; });
    system += 1.25;
    EXPECT_DOUBLE_EQ(clock.Now(), 1.25);
    system += 0.5;
    EXPECT_DOUBLE_EQ(clock.Now(), 1.75);
    system -= 1.0;  // a system clock that went back: the game's time holds
    EXPECT_DOUBLE_EQ(clock.Now(), 1.75);
}

}  // namespace
}  // namespace platform::audio
