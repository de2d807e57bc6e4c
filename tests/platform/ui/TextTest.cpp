// Text labels: text that is not UTF-8 is repaired before it can reach a renderer; bad sizes
// are refused; labels in the scene are found as labels too.
// Runs on a headless engine for the objects that carry the labels.
#include <gtest/gtest.h>

#include <string>

#include "platform/ui/Text3D.h"
#include "platform/ui/Utf8.h"
#include "support/EngineFixture.h"

using namespace platform::ui;

namespace {
using TextTest = spectrail::testing::EngineFixture;
const std::string kBad = "\xEF\xBF\xBD";
}  // namespace

TEST(Utf8, KeepsWellFormedTextAndReplacesEveryBadByte) {
    struct Case {
        std::string in, out;
        bool repaired;
    };
    const Case cases[] = {
        {"", "", false},
        {"Fl\xC3\xBCgel \xE2\x82\xAC \xF0\x9F\x8E\xB5", "Fl\xC3\xBCgel \xE2\x82\xAC \xF0\x9F\x8E\xB5", false},
        {"caf\xE9", "caf" + kBad, true},                          // Latin-1 e-acute
        {"\x80x", kBad + "x", true},                              // lone continuation byte
        {"\xC0\x80", kBad + kBad, true},                          // overlong NUL
        {"\xED\xA0\x80", kBad + kBad + kBad, true},               // surrogate half
        {"\xF4\x90\x80\x80", kBad + kBad + kBad + kBad, true},    // past U+10FFFF
        {"ok\xE2\x82", "ok" + kBad + kBad, true},                 // cut short at the end
        {std::string("a\0b", 3), std::string("a\0b", 3), false},  // NUL is a character
    };
    for (const Case& c : cases) {
        bool repaired = !c.repaired;
        EXPECT_EQ(RepairUtf8(c.in, &repaired), c.out);
        EXPECT_EQ(repaired, c.repaired);
    }
}

TEST(Utf8, EllipsizeCutsWholeLettersAndOnlyLongTexts) {
    struct Case {
        const char* in;
        std::size_t limit;
        const char* out;
    };
    const Case cases[] = {
        {"Intro.mp3", 9, "Intro.mp3"},                                      // exactly the limit: kept whole
        {"Intro.mp3", 5, "Intro\u2026"}, {"Äpfelstrudel", 3, "Äpf\u2026"},  // two-byte letters are never split
        {"東京東京", 2, "東京\u2026"},   {"", 0, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(platform::ui::Ellipsize(c.in, c.limit), c.out) << c.in;
}

TEST_F(TextTest, BadTextIsShownRepairedWithOneLogLine) {
    Text& t = Make<Text>();
    t.SetText("Caf\xE9 del Mar");
    EXPECT_EQ(t.GetText(), "Caf" + kBad + " del Mar");
    t.SetText("Fine");
    EXPECT_EQ(platform::Log::Lines().size(), 1u);
}

TEST_F(TextTest, FontSizeMustBeAPositiveNumber) {
    Text& t = Make<Text>();
    t.SetFontSize(48.0f);
    for (float bad : {0.0f, -12.0f, std::numeric_limits<float>::quiet_NaN()}) t.SetFontSize(bad);
    EXPECT_EQ(t.FontSize(), 48.0f);
    EXPECT_EQ(platform::Log::Lines().size(), 3u);
}

TEST_F(TextTest, SceneLabelIsATextPlacedInTheWorld) {
    platform::Object& o = engine.CreateObject("booster label");
    o.AddComponent<Text3D>().SetText("8");
    Text* label = o.GetComponent<Text>();
    ASSERT_NE(label, nullptr);
    EXPECT_TRUE(label->InWorld());
    EXPECT_EQ(label->GetText(), "8");
    EXPECT_FALSE(Make<Text>().InWorld());
}
