// Slider and image fill: values are held inside their range, the range may move under a held
// value, and bad input is logged and changes nothing.
// Runs on a headless engine for the objects that carry the components.
#include <gtest/gtest.h>

#include <limits>

#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "support/EngineFixture.h"

using namespace platform::ui;

namespace {
using SliderTest = spectrail::testing::EngineFixture;
constexpr float kNan = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();
}  // namespace

TEST_F(SliderTest, ValueIsClampedIntoTheRange) {
    struct Case {
        float min, max, value, expected, normalized;
    };
    const Case cases[] = {
        {0.0f, 1.0f, 0.25f, 0.25f, 0.25f}, {0.0f, 1.0f, -2.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 1.5f, 1.0f, 1.0f},
        {0.0f, 1.0f, kInf, 1.0f, 1.0f},    {0.0f, 1.0f, -kInf, 0.0f, 0.0f}, {-10.0f, 10.0f, 5.0f, 5.0f, 0.75f},
        {3.0f, 3.0f, 9.0f, 3.0f, 0.0f},  // a range of one point pins the value
    };
    for (const Case& c : cases) {
        Slider& s = Make<Slider>();
        s.SetRange(c.min, c.max);
        s.SetValue(c.value);
        EXPECT_EQ(s.Value(), c.expected) << c.value << " in " << c.min << ".." << c.max;
        EXPECT_FLOAT_EQ(s.NormalizedValue(), c.normalized);
    }
    EXPECT_TRUE(platform::Log::Lines().empty());
}

TEST_F(SliderTest, NarrowingTheRangeClampsTheHeldValue) {
    Slider& s = Make<Slider>();
    s.SetValue(0.9f);
    s.SetRange(0.0f, 0.5f);
    EXPECT_EQ(s.Value(), 0.5f);
}

TEST_F(SliderTest, BadInputIsLoggedAndChangesNothing) {
    Slider& s = Make<Slider>();
    s.SetValue(0.4f);
    s.SetRange(2.0f, 1.0f);
    s.SetRange(kNan, 1.0f);
    s.SetValue(kNan);
    EXPECT_EQ(s.Min(), 0.0f);
    EXPECT_EQ(s.Max(), 1.0f);
    EXPECT_EQ(s.Value(), 0.4f);
    EXPECT_EQ(platform::Log::Lines().size(), 3u);
}

TEST_F(SliderTest, ImageFillAmountStaysWithinZeroToOne) {
    Image& image = Make<Image>();
    image.SetFillAmount(1.7f);
    EXPECT_EQ(image.FillAmount(), 1.0f);
    image.SetFillAmount(-0.2f);
    EXPECT_EQ(image.FillAmount(), 0.0f);
    image.SetFillAmount(kNan);
    EXPECT_EQ(image.FillAmount(), 0.0f);
    EXPECT_EQ(platform::Log::Lines().size(), 1u);
}
