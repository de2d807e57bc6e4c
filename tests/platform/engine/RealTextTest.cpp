// RealText: the shortest texts and the strict parse every host must agree on, since the browser
// build makes them without std::to_chars. A table of reals whose text is easy to get wrong.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "platform/engine/RealText.h"

using platform::RealText;

namespace {

// Checks number-to-text conversion against fixed strings, then feeds the same table back through
// Parse to show that no value is lost on the way. Separate cases cover float input, forced
// scientific form and texts that Parse must refuse.
struct ShortestCase {
    double value;
    const char* text;
};

// The shorter of plain and exponent form wins, and plain wins a tie: 100000 takes six characters
// against five for "1e+05", while "0.001" and "1e-03" both take five.
const ShortestCase DOUBLES[] = {
    {0.1, "0.1"},
    {-0.0, "-0"},
    {1.0, "1"},
    {100000.0, "1e+05"},
    {123456.0, "123456"},
    {1e21, "1e+21"},
    {1.5e-7, "1.5e-07"},
    {0.0001, "1e-04"},
    {0.001, "0.001"},
    {123.456, "123.456"},
    {1.0 / 3.0, "0.3333333333333333"},
    {5e-324, "5e-324"},
};

TEST(RealText, ShortestDoublesReadAsStdToCharsWritesThem) {
    for (const ShortestCase& c : DOUBLES) EXPECT_EQ(RealText::Shortest(c.value), c.text) << c.text;
}

TEST(RealText, ShortestFloatsAndScientific) {
    EXPECT_EQ(RealText::Shortest(0.1f), "0.1");
    EXPECT_EQ(RealText::Shortest(16777216.0f), "16777216");
    EXPECT_EQ(RealText::Scientific(1.5e21), "1.5e+21");
    EXPECT_EQ(RealText::Scientific(12.0), "1.2e+01");
}

TEST(RealText, EveryShortestTextReadsBackAsItsValue) {
    for (const ShortestCase& c : DOUBLES) {
        double back = 0.0;
        ASSERT_TRUE(RealText::Parse(RealText::Shortest(c.value), back)) << c.text;
        EXPECT_EQ(back, c.value) << c.text;
        // -0.0 == 0.0 is true, so the comparison above cannot notice a lost minus sign.
        EXPECT_EQ(std::signbit(back), std::signbit(c.value)) << c.text;
    }
}

TEST(RealText, ParseTakesTheWholeTextOrNothing) {
    const struct {
        const char* text;
        bool ok;
    } cases[] = {{"1.5", true}, {"-2e3", true}, {"inf", true},   {"", false},   {" 1", false},
                 {"+1", false}, {"1x", false},  {"0x10", false}, {"1 ", false}, {".", false}};
    for (const auto& c : cases) {
        // A marker value that none of the accepted texts produces, so a write on refusal would
        // show.
        double out = 42.0;
        EXPECT_EQ(RealText::Parse(c.text, out), c.ok) << '"' << c.text << '"';
        if (!c.ok) {
            EXPECT_EQ(out, 42.0) << "a refused text leaves the number as it was";
        }
    }
}

}  // namespace
