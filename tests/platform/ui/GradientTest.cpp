// Colour gradients: blending between keys, holding at the ends, key order and clamping, and
// the white an empty gradient gives.
// Runs on the gradient alone, with no engine.
#include <gtest/gtest.h>

#include <limits>

#include "platform/engine/Log.h"
#include "platform/ui/Gradient.h"

using namespace platform::ui;

namespace {
constexpr Color kRed{1.0f, 0.0f, 0.0f, 1.0f};
constexpr Color kBlue{0.0f, 0.0f, 1.0f, 0.0f};
}  // namespace

TEST(Gradient, BlendsBetweenKeysAndHoldsOutside) {
    const Gradient g{{0.2f, kRed}, {0.6f, kBlue}};
    struct Case {
        float time;
        Color expected;
    };
    const Case cases[] = {
        {-1.0f, kRed},
        {0.0f, kRed},
        {0.2f, kRed},
        {0.4f, {0.5f, 0.0f, 0.5f, 0.5f}},
        {0.6f, kBlue},
        {1.0f, kBlue},
        {std::numeric_limits<float>::quiet_NaN(), kRed},
    };
    for (const Case& c : cases) {
        const Color got = g.Evaluate(c.time);
        EXPECT_NEAR(got.r, c.expected.r, 1e-6f) << c.time;
        EXPECT_NEAR(got.b, c.expected.b, 1e-6f) << c.time;
        EXPECT_NEAR(got.a, c.expected.a, 1e-6f) << c.time;
    }
}

TEST(Gradient, KeysAreKeptInTimeOrderAndClamped) {
    Gradient g;
    g.AddKey(0.8f, kBlue);
    g.AddKey(-3.0f, kRed);
    g.AddKey(0.8f, kRed);  // same time: after the earlier key, so the later one wins from there on
    ASSERT_EQ(g.Keys().size(), 3u);
    EXPECT_EQ(g.Keys()[0], (Gradient::Key{0.0f, kRed}));
    EXPECT_EQ(g.Keys()[1], (Gradient::Key{0.8f, kBlue}));
    EXPECT_EQ(g.Evaluate(0.9f), kRed);
}

TEST(Gradient, EmptyIsWhiteAndNanKeysAreDropped) {
    platform::Log::SetEcho(false);
    platform::Log::Clear();
    Gradient g;
    EXPECT_EQ(g.Evaluate(0.5f), Color::White());
    g.AddKey(std::numeric_limits<float>::quiet_NaN(), kRed);
    EXPECT_TRUE(g.Keys().empty());
    EXPECT_EQ(platform::Log::Lines().size(), 1u);
    EXPECT_EQ(Gradient::Solid(kBlue).Evaluate(0.7f), kBlue);
}
