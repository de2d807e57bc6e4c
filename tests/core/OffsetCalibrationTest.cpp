// The offset from taps: steady and jittery players, slips and stray taps dropped, and too few
// taps giving no offset at all rather than a guess.
#include "core/OffsetCalibration.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace spectrail;

namespace {

struct Player {
    const char* name;
    double lateMs;
    double jitterMs;  // each tap off by up to this, in a fixed pattern
    int slips;        // taps of these cues land 180 ms off
    int strays;       // extra taps half-way between cues
    int cues;
    bool expectOffset;
};

class OffsetCalibrationTest : public ::testing::TestWithParam<Player> {};

}  // namespace

TEST_P(OffsetCalibrationTest, MedianOfTheUsableTaps) {
    const Player& p = GetParam();
    OffsetCalibration c;
    for (int k = 0; k < p.cues; ++k) {
        const double cue = 3.0 + 0.61 * k;
        c.AddCue(cue);
        const double jitter = p.jitterMs * std::sin(1.7 * k);  // spread both ways around the lateness
        const double slip = k < p.slips ? 180.0 : 0.0;
        c.AddTap(cue + (p.lateMs + jitter + slip) / 1000.0);
        if (k < p.strays) c.AddTap(cue + 0.305);
    }
    const auto ms = c.OffsetMs();
    ASSERT_EQ(ms.has_value(), p.expectOffset) << p.name;
    if (ms) {
        EXPECT_NEAR(*ms, p.lateMs, 3.0) << p.name;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Players, OffsetCalibrationTest,
    ::testing::Values(Player{"Steady", 60.0, 0.0, 0, 0, 20, true}, Player{"Early", -35.0, 0.0, 0, 0, 20, true},
                      Player{"Jittery", 60.0, 25.0, 0, 0, 24, true}, Player{"Slips", 60.0, 10.0, 4, 0, 24, true},
                      Player{"StrayTaps", 60.0, 5.0, 0, 6, 24, true}, Player{"TooFew", 60.0, 0.0, 0, 0, 15, false},
                      Player{"TooManySlips", 60.0, 5.0, 10, 0, 24, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(OffsetCalibrationBasicsTest, TapsWithNoCueNearAreNotCounted) {
    OffsetCalibration c;
    for (int k = 0; k < 20; ++k) c.AddCue(1.0 + k);
    for (int k = 0; k < 20; ++k) c.AddTap(1.5 + k);  // half-way: 500 ms from either cue
    EXPECT_EQ(c.UsableTaps(), 0);
    EXPECT_FALSE(c.OffsetMs().has_value());
}

// A player taps at the same place against every click, whatever that place is: any offset the
// settings take, early or late by more than half the click spacing, comes out as it was tapped.
// Beyond half the spacing only the taps' order tells a late player from an early one: such a
// player taps from some click on to the last.
TEST(OffsetCalibrationBasicsTest, SteadyTapsGiveTheirOffsetOverTheWholeRange) {
    const struct {
        double lateMs;
        int firstTap;  // the click of the first tap; below 0 the player counted in before the clicks
        int lastTap;
    } players[] = {
        {-200.0, 0, 23}, {-100.0, 0, 23}, {0.0, 0, 23},    {100.0, 0, 23},   {200.0, 0, 23}, {-200.0, -2, 23},
        {0.0, -2, 23},   {200.0, -2, 23}, {300.0, -2, 23}, {-300.0, -2, 23}, {300.0, 0, 25}, {-300.0, 2, 23},
        {450.0, 0, 23},  {-450.0, 0, 23}, {450.0, 3, 23},  {-450.0, 0, 20},  {500.0, 0, 23}, {-500.0, 0, 23},
    };
    const double spacing = 0.61;  // the calibration screen's clicks
    for (const auto& p : players) {
        SCOPED_TRACE(testing::Message() << p.lateMs << " ms, taps on clicks " << p.firstTap << " to " << p.lastTap);
        OffsetCalibration c;
        for (int k = 0; k < 24; ++k) c.AddCue(3.0 + spacing * k);
        for (int k = p.firstTap; k <= p.lastTap; ++k) {
            const double jitter = 4.0 * std::sin(2.3 * k);  // a few ms either way
            c.AddTap(3.0 + spacing * k + (p.lateMs + jitter) / 1000.0);
        }
        const auto ms = c.OffsetMs();
        ASSERT_TRUE(ms.has_value()) << c.UsableTaps() << " usable";
        EXPECT_NEAR(*ms, p.lateMs, 5.0);
    }
}
