// Lanes by running tertiles of brightness: a fair share for each lane on any run of sounds,
// the brightest to lane 0 and the deepest to lane 2, a repeated sound spread over all three, and
// the centre a little less than the sides.
#include "audio/LaneTertiles.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>

using namespace spectrail;

TEST(LaneTertilesTest, EveryLaneGetsAFairShareWhateverTheSound) {
    const struct {
        const char* name;
        float (*brightness)(int);
    } cases[] = {
        {"all bright", [](int i) { return 55.0f + 0.37f * static_cast<float>((i * 7) % 11); }},
        {"all deep", [](int i) { return 2.0f + 0.1f * static_cast<float>((i * 5) % 13); }},
        {"one sound repeated", [](int) { return 20.0f; }},
        {"drifting upwards", [](int i) { return 0.005f * static_cast<float>(i) + std::sin(static_cast<float>(i)); }},
    };
    for (const auto& c : cases) {
        LaneTertiles lanes;
        std::array<int, 3> count{};
        for (int i = 0; i < 600; ++i) ++count[static_cast<size_t>(lanes.Lane(c.brightness(i)))];
        for (int lane = 0; lane < 3; ++lane)
            EXPECT_GT(count[static_cast<size_t>(lane)], 150) << c.name << " lane " << lane;
    }
}

TEST(LaneTertilesTest, BrightSoundsGoToLaneZeroAndDeepOnesToLaneTwo) {
    LaneTertiles lanes;
    for (int i = 0; i < 60; ++i) lanes.Lane(static_cast<float>(i % 30));  // a history of 0..29
    EXPECT_EQ(lanes.Lane(29.5f), 0);
    EXPECT_EQ(lanes.Lane(15.0f), 1);
    EXPECT_EQ(lanes.Lane(0.5f), 2);
}

TEST(LaneTertilesTest, TheCentreWhereAnIdlePlayerStandsGetsLessThanEitherSide) {
    // Varied sounds: each side gets more than the centre, so a player who never moves catches
    // under a third of the notes.
    LaneTertiles lanes;
    std::array<int, 3> count{};
    for (int i = 0; i < 900; ++i)
        ++count[static_cast<size_t>(lanes.Lane(30.0f + 20.0f * std::sin(0.7f * static_cast<float>(i))))];
    EXPECT_LT(count[1], count[0]);
    EXPECT_LT(count[1], count[2]);
    EXPECT_LT(count[1], 900 * 31 / 100) << count[0] << " " << count[1] << " " << count[2];
}
