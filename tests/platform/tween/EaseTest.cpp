// Ease curves: exact ends for every curve, clamping of times outside 0..1 and NaN, known points
// of the standard curves, and the shape of our own shake curve.
// Runs on the curves alone, with no engine.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

#include "platform/tween/Ease.h"

using platform::tween::Ease;
using platform::tween::Evaluate;

namespace {

constexpr Ease kAll[] = {Ease::Linear, Ease::EaseInOutSine, Ease::EaseOutBounce, Ease::Shake, Ease::Default};

}  // namespace

TEST(Ease, EndsAreExactAndOutOfRangeTimesClamp) {
    for (Ease ease : kAll) {
        SCOPED_TRACE(static_cast<int>(ease));
        const float end = ease == Ease::Shake ? 0.0f : 1.0f;
        EXPECT_EQ(Evaluate(ease, 0.0f), 0.0f);
        EXPECT_EQ(Evaluate(ease, 1.0f), end);
        EXPECT_EQ(Evaluate(ease, -3.0f), 0.0f);
        EXPECT_EQ(Evaluate(ease, 7.0f), end);
        EXPECT_EQ(Evaluate(ease, std::numeric_limits<float>::quiet_NaN()), 0.0f);
    }
}

TEST(Ease, KnownPointsOfTheStandardCurves) {
    struct Case {
        Ease ease;
        float t;
        float expected;
    };
    const Case cases[] = {
        {Ease::Linear, 0.25f, 0.25f},   {Ease::EaseInOutSine, 0.5f, 0.5f},
        {Ease::Default, 0.25f, 0.125f},  // quad in-out: 2t² in the first half
        {Ease::Default, 0.75f, 0.875f}, {Ease::EaseOutBounce, 1.0f / 2.75f, 1.0f},  // first touch of the floor
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(Evaluate(c.ease, c.t), c.expected, 1e-5f) << static_cast<int>(c.ease) << " at " << c.t;
    }
}

TEST(Ease, ShakeReachesTheTargetThenRebounds) {
    float highest = 0.0f;
    float lowest = 0.0f;
    float highestAt = 0.0f;
    for (int i = 0; i <= 3000; ++i) {
        const float t = static_cast<float>(i) / 3000.0f;
        const float v = Evaluate(Ease::Shake, t);
        if (v > highest) {
            highest = v;
            highestAt = t;
        }
        lowest = std::min(lowest, v);
    }
    EXPECT_NEAR(highest, 1.0f, 1e-3f);  // the first swing reaches the target
    EXPECT_LT(highestAt, 1.0f / 3.0f);  // and it is the first swing
    EXPECT_NEAR(lowest, -1.0f / 3.0f, 1e-2f);
    EXPECT_NEAR(Evaluate(Ease::Shake, 0.999f), 0.0f, 0.02f);  // settles before the end, no jump
}
