// Composite formats, single numbers and dates in several cultures, with ICU's real data.
// Depends on platform/culture and the engine log (read back for the fault lines).
// Cultures are chosen with Culture::Set: ICU needs no C-library locales installed.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "platform/culture/Format.h"
#include "platform/engine/Log.h"

using namespace platform::culture;

namespace {

// Compares formatted text with exact strings, culture by culture, and checks that input which
// cannot be formatted comes back as its own format text with one log line. The current culture and
// the log outlive a single test, so the fixture starts each of its tests with an empty log and
// en_US. Table rows then switch culture through Select before they format. Good rows end with a
// check that the log stayed empty, while bad ones clear it first and count one line. The last test
// stands outside the fixture and therefore sets its culture itself.
struct FormatFixture : ::testing::Test {
    void SetUp() override {
        platform::Log::Clear();
        ASSERT_TRUE(Culture::Set("en_US"));
    }
    // A failed ASSERT here returns from Select only: the test is marked failed, but the calling
    // loop goes on to format its row.
    void Select(const char* culture) { ASSERT_TRUE(Culture::Set(culture)) << culture; }
};

// The call is held as a plain function pointer, so a row's lambda cannot capture anything. It runs
// after Select, not while the table is built, and so sees the row's culture.
struct Case {
    const char* culture;
    std::string (*format)();
    const char* expected;
};

TEST_F(FormatFixture, FormatsTheGamesTextsPerCulture) {
    // The tie rows use values that binary holds exactly (2.5, 0.125, 1234567.25), so they test the
    // rounding rule and not a representation error: 0.125 gives 0.13 and -2.5 gives -3. A result
    // that rounds to zero loses its sign, as -0.4 does. Without a format, the exponent form
    // depends on the type: the float 1e7 becomes 1E+07, while the double 99999999999999 stays
    // plain.
    const Case cases[] = {
        // "N0": grouped, no decimals, halves away from zero
        {"en_US", [] { return Format("{0:N0}", 1234567); }, "1,234,567"},
        {"C", [] { return Format("{0:N0}", 1234567); }, "1,234,567"},
        {"de_DE", [] { return Format("{0:N0}", 1234567); }, "1.234.567"},
        {"en_US", [] { return Format("x{0:N0}", 600); }, "x600"},
        {"en_US", [] { return Format("{0:N0}", std::numeric_limits<std::int64_t>::max()); },
         "9,223,372,036,854,775,807"},
        {"en_US", [] { return Format("{0:N0}", std::numeric_limits<std::uint64_t>::max()); },
         "18,446,744,073,709,551,615"},
        {"en_US", [] { return Format("{0:N0}", 2.5); }, "3"},
        {"en_US", [] { return Format("{0:N0}", -2.5); }, "-3"},
        {"en_US", [] { return Format("{0:N0}", -0.4); }, "0"},
        {"en_US", [] { return Format("{0:N2}", 1234.5); }, "1,234.50"},
        // "D2": at least two digits, sign first
        {"en_US", [] { return Format("{0:D2}:{1:D2}", 2, 5); }, "02:05"},
        {"en_US", [] { return Format("{0:D2}:{1:D2}", 125, 0); }, "125:00"},
        {"en_US", [] { return Format("{0:D2}", -5); }, "-05"},
        // digit patterns: at most / exactly N decimals, never grouped
        {"en_US", [] { return Format("{0:0.##}", 87.5); }, "87.5"},
        {"en_US", [] { return Format("{0:0.##}", 200.0 / 3.0); }, "66.67"},
        {"en_US", [] { return Format("{0:0.##}", 100.0f); }, "100"},
        {"en_US", [] { return Format("{0:0.##}", 0.0f); }, "0"},
        {"en_US", [] { return Format("{0:0.##}", 0.125); }, "0.13"},
        {"en_US", [] { return Format("{0:0.##}", 1234567.891); }, "1234567.89"},
        {"en_US", [] { return Format("{0:0.#}%", 0.8333f * 100.0f); }, "83.3%"},
        {"en_US", [] { return Format("{0:0.00}", 87.5); }, "87.50"},
        {"en_US", [] { return Format("{0:0.00}", 0); }, "0.00"},
        {"de_DE", [] { return Format("{0:0.00}", 87.5); }, "87,50"},
        {"en_US", [] { return Format("{0:#,##0.0}", 1234567.25); }, "1,234,567.3"},
        {"en_US", [] { return Format("Difficulity: {1}  Accuracy: {0:0.##}%", 66.666f, "EASY"); },
         "Difficulity: EASY  Accuracy: 66.67%"},
        {"de_DE", [] { return Format("Difficulity: {1}  Accuracy: {0:0.##}%", 66.666f, std::string("EASY")); },
         "Difficulity: EASY  Accuracy: 66,67%"},
        // no format: integers plain, reals shortest, text as it is
        {"en_US", [] { return Format("{0}", 2.5f); }, "2.5"},
        {"de_DE", [] { return Format("{0}", 2.5f); }, "2,5"},
        {"en_US", [] { return Format("{0}", 0.1f); }, "0.1"},
        {"en_US", [] { return Format("{0}", 1234567); }, "1234567"},
        {"en_US", [] { return Format("{0}", std::numeric_limits<std::uint64_t>::max()); }, "18446744073709551615"},
        {"en_US", [] { return Format("{0}", -0.0); }, "0"},
        {"en_US", [] { return Format("{0}", 1e20); }, "1E+20"},
        {"en_US", [] { return Format("{0}", 1e-7); }, "1E-07"},
        {"en_US", [] { return Format("{0}", 123456789012345680.0); }, "1.2345678901234568E+17"},
        {"en_US", [] { return Format("{0}", 99999999999999.0); }, "99999999999999"},
        {"en_US", [] { return Format("{0}", 1e7f); }, "1E+07"},
        {"en_US", [] { return Format("{0}", 1234567.0f); }, "1234567"},
        {"en_US", [] { return Format("{0} Note Streak!", 200); }, "200 Note Streak!"},
        {"en_US", [] { return Format("{0:N0}", "text ignores formats"); }, "text ignores formats"},
        {"en_US", [] { return Format("{0}", static_cast<const char*>(nullptr)); }, ""},
        // order, repeats and escaped braces
        {"en_US", [] { return Format("{1}{0}{1}", "a", "b"); }, "bab"},
        {"en_US", [] { return Format("{{0}} {{{0}}}", 5); }, "{0} {5}"},
        {"en_US", [] { return Format("no items"); }, "no items"},
    };
    for (const Case& c : cases) {
        Select(c.culture);
        SCOPED_TRACE(std::string(c.culture) + " expects " + c.expected);
        EXPECT_EQ(c.format(), c.expected);
    }
    // No row clears the log, so this one check covers the whole table.
    EXPECT_TRUE(platform::Log::Lines().empty());
}

// ICU decides fr_FR's separator (a narrow no-break space today), so the test asks ICU.
TEST_F(FormatFixture, GroupsWithTheCulturesOwnSeparator) {
    Select("fr_FR");
    // Read after Select, because the separator belongs to the culture in force.
    const std::string separator = Culture::Current().GroupSeparator();
    // With an empty separator the check below would accept the ungrouped 1234567.
    ASSERT_FALSE(separator.empty());
    EXPECT_NE(separator, ",");
    EXPECT_EQ(Format("{0:N0}", 1234567), "1" + separator + "234" + separator + "567");
    EXPECT_EQ(Format("{0:0.00}", 87.5), "87" + Culture::Current().DecimalSeparator() + "50");
}

TEST_F(FormatFixture, BadItemsLogOneLineAndKeepTheText) {
    // The arguments are 2.5 and 7, so only indexes 0 and 1 exist. One bad item gives up the whole
    // composite: in the first row {0} is good but is not filled in either.
    const char* composites[] = {
        "{2} of {0}",  // index out of range
        "{0",         "{0:N0",  "score }",  "{a}",      "{}",       "{-1}",
        "{0,5}",      "{0:X2}", "{0:N123}", "{0:0,.0}", "{0:0..0}", "{0:D2}" /* of a real */,
    };
    for (const char* composite : composites) {
        SCOPED_TRACE(composite);
        // Cleared for each row, so that the count below is this composite's own line.
        platform::Log::Clear();
        EXPECT_EQ(Format(composite, 2.5, 7), composite);
        EXPECT_EQ(platform::Log::Lines().size(), 1u);
    }
}

TEST_F(FormatFixture, FormatsOneNumber) {
    EXPECT_EQ(FormatNumber(87.5, "0.00"), "87.50");
    EXPECT_EQ(FormatNumber(1234567, "N0"), "1,234,567");
    EXPECT_TRUE(platform::Log::Lines().empty());
    // The number is lost on failure: the result is the format alone. D2 takes integers, and 87.5
    // is a real.
    EXPECT_EQ(FormatNumber(87.5, "D2"), "D2");
    EXPECT_EQ(platform::Log::Lines().size(), 1u);
}

// 86,400 seconds of 10,000,000 ticks each, so a tick is 100 nanoseconds.
constexpr std::int64_t Day = 864'000'000'000;  // ticks per day
// Days are counted from 1 January of the year 1, which is day 0.
constexpr std::int64_t March5th2024 = 738'949 * Day;

TEST_F(FormatFixture, FormatsDatesWithTheCulturesSeparator) {
    struct DateCase {
        const char* culture;
        std::int64_t ticks;
        const char* expected;
    };
    // The pattern fixes the order of day and month, even for en_US; the culture only replaces the
    // slash, with a dot for de_DE and a hyphen for nl_NL. Day 739,250 is 301 days after 5 March
    // 2024, which is 31 December. The last row is the final tick of the year 9999.
    const DateCase cases[] = {
        {"en_US", March5th2024, "05/03/24"},
        {"C", March5th2024, "05/03/24"},
        {"de_DE", 739'250 * Day, "31.12.24"},
        {"nl_NL", 739'250 * Day, "31-12-24"},
        {"en_US", 738'944 * Day + Day - 1, "29/02/24"},  // last tick of a leap day
        {"en_US", 0, "01/01/01"},
        {"en_US", 3'155'378'975'999'999'999, "31/12/99"},
    };
    for (const DateCase& c : cases) {
        Select(c.culture);
        SCOPED_TRACE(std::string(c.culture) + " expects " + c.expected);
        EXPECT_EQ(FormatDate(c.ticks, "dd/MM/yy"), c.expected);
    }
    Select("en_US");
    // A single d or M is not padded while dd is, and quoted text is copied without its quotes.
    EXPECT_EQ(FormatDate(2024, 3, 5, "d/M/yyyy 'at' dd"), "5/3/2024 at 05");
    EXPECT_TRUE(platform::Log::Lines().empty());
}

TEST_F(FormatFixture, BadDatesLogOneLineAndKeepThePattern) {
    // The unary plus turns each lambda into a function pointer; without it the entries would have
    // different types and the list could not be deduced. The second tick count is one past the
    // last valid one.
    const auto cases = {
        +[] { return FormatDate(-1, "dd/MM/yy"); },
        +[] { return FormatDate(3'155'378'976'000'000'000, "dd/MM/yy"); },
        +[] { return FormatDate(2023, 2, 29, "dd/MM/yy"); },
        +[] { return FormatDate(2024, 13, 1, "dd/MM/yy"); },
    };
    for (auto format : cases) {
        platform::Log::Clear();
        EXPECT_EQ(format(), "dd/MM/yy");
        EXPECT_EQ(platform::Log::Lines().size(), 1u);
    }
    // The date is valid here, so the pattern alone is at fault, and it comes back whole even when
    // its first fields are good.
    for (const char* pattern : {"HH:mm", "dd/MM/y", "dd 'open"}) {
        SCOPED_TRACE(pattern);
        platform::Log::Clear();
        EXPECT_EQ(FormatDate(March5th2024, pattern), pattern);
        EXPECT_EQ(platform::Log::Lines().size(), 1u);
    }
}

}  // namespace

TEST(FormatToTest, WritesWhatFormatGivesIntoTheCallersString) {
    platform::culture::Culture::Set("en_US");
    // At 45 characters this is longer than the 21 of the result, so the new text fits without
    // growing the storage.
    std::string out = "old text that is long enough to need the heap";
    const auto capacity = out.capacity();
    platform::culture::FormatTo(out, "Combo Score {0:N0}", 1234567);
    EXPECT_EQ(out, platform::culture::Format("Combo Score {0:N0}", 1234567));
    EXPECT_EQ(out.capacity(), capacity);  // the storage was reused
    platform::culture::FormatTo(out, "{1}", 5);
    EXPECT_EQ(out, "{1}");  // a bad item leaves the composite, as Format does
}
