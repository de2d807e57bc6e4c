// How a label's text falls into lines, on made-up metrics (one unit per character, two for a
// CJK one, as their fonts set them about twice as wide), so each case reads as a width count.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/render/TextLayout.h"

using platform::render::WrapLines;

namespace {

// Runs WrapLines over a table of texts and widths and compares the lines it returns. Units is
// handed in as the measuring function, so widths are counted in whole units and no font is loaded.
// It steps through UTF-8 one character at a time, taking each length from the lead byte.
float Units(std::string_view s) {
    float width = 0.0f;
    for (size_t i = 0; i < s.size();) {
        // Without the cast, a signed char would make lead bytes from 0x80 up negative, and they
        // would pass as one-byte characters.
        const auto lead = static_cast<unsigned char>(s[i]);
        // The first character of "音楽を" starts with 0xE9, so it takes three bytes and counts two
        // units; the three together fill a width of 6.
        const size_t n = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        width += n >= 3 ? 2.0f : 1.0f;  // the cases' three-byte characters are all CJK
        i += n;
    }
    return width;
}

struct WrapCase {
    const char* name;
    std::string text;
    // In the units of the function above; 0 turns wrapping off and leaves only the explicit
    // breaks.
    float width;
    std::vector<std::string> lines;
};

class Wrap : public ::testing::TestWithParam<WrapCase> {};

TEST_P(Wrap, BreaksWhereTheRulesSay) {
    const WrapCase& c = GetParam();
    EXPECT_EQ(WrapLines(c.text, c.width, Units), c.lines);
}

// A line may fill its width exactly: "Tap on every" is 12 units in a width of 12. The tail of a
// cut word shares its line with the next word, as "stic now" does with 4 + 1 + 3 = 8. Empty text
// gives no lines at all, while a break at the end of a text adds an empty last line.
INSTANTIATE_TEST_SUITE_P(
    TextLayout, Wrap,
    ::testing::Values(WrapCase{"Empty", "", 10.0f, {}}, WrapCase{"FitsWhole", "Play now", 10.0f, {"Play now"}},
                      WrapCase{"NoWidthOnlyExplicitBreaks", "one two three\nfour", 0.0f, {"one two three", "four"}},
                      WrapCase{"ExplicitBreaksAndABlankLine",
                               "Audio: +12 ms\n\nVisual: -3 ms\n",
                               40.0f,
                               {"Audio: +12 ms", "", "Visual: -3 ms", ""}},
                      WrapCase{"WindowsLineEnds", "a\r\nb", 10.0f, {"a", "b"}},
                      WrapCase{"BreaksAtTheLastSpaceThatFits",
                               "Tap on every click of the track",
                               12.0f,
                               {"Tap on every", "click of the", "track"}},
                      WrapCase{"SpacesAtABreakAreDropped", "aaaa     bbbb", 6.0f, {"aaaa", "bbbb"}},
                      WrapCase{"AWordWiderThanTheBoxIsCut",
                               "see Supercalifragilistic now",
                               8.0f,
                               {"see", "Supercal", "ifragili", "stic now"}},
                      WrapCase{"PathsBreakAfterTheirSlashes",
                               "read /home/player/Music/new-songs?",
                               14.0f,
                               {"read /home/", "player/Music/", "new-songs?"}},
                      WrapCase{"AMinusBeforeANumberStaysWithIt", "offset -12 ms", 8.0f, {"offset", "-12 ms"}},
                      WrapCase{"CjkBreaksBetweenCharacters", "音楽を追加する", 6.0f, {"音楽を", "追加す", "る"}},
                      WrapCase{"CjkAmongLatin", "Song 春の歌 best", 9.0f, {"Song 春の", "歌 best"}},
                      WrapCase{"EachParagraphWrapsOnItsOwn",
                               "one two three\nfour five six",
                               9.0f,
                               {"one two", "three", "four five", "six"}},
                      WrapCase{"NarrowerThanOneCharacterStillShowsEach", "abc", 0.5f, {"a", "b", "c"}}),
    [](const ::testing::TestParamInfo<WrapCase>& info) { return std::string(info.param.name); });

}  // namespace
