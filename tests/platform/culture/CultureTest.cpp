// Choosing the culture: from a name, from the process environment, and what ICU says of it.
// Depends on platform/culture and the engine log. Sets LC_ALL, LC_NUMERIC and LANG and
// puts them back after each test.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "platform/culture/Culture.h"
#include "platform/culture/Format.h"
#include "platform/engine/Log.h"

using namespace platform::culture;

namespace {

// Checks how a culture is chosen and what it then does to formatted numbers.
// Culture::FromEnvironment and Culture::Set both change the one current culture, which Format and
// the separator getters then reflect, so each test selects a culture before it reads anything.
// Cultures are compared by address as well as by name, because a selection is expected to hand
// back the same object again. The log is emptied before each test, and its line count tells a
// quiet choice from a refused one.
constexpr const char* LocaleVariables[] = {"LC_ALL", "LC_NUMERIC", "LANG"};

// Puts the three locale variables back as they were, whatever a test does to them.
struct CultureFixture : ::testing::Test {
    // Parallel to LocaleVariables; an empty optional stands for a variable that was not set.
    std::optional<std::string> saved[3];

    // Saves the variables but leaves them in place, so a test that reads the environment must
    // first put all three into a known state.
    void SetUp() override {
        for (int i = 0; i < 3; ++i) {
            if (const char* value = std::getenv(LocaleVariables[i])) saved[i] = value;
        }
        platform::Log::Clear();
    }
    void TearDown() override {
        for (int i = 0; i < 3; ++i) Put(LocaleVariables[i], saved[i] ? saved[i]->c_str() : nullptr);
    }
    // Null removes the variable and "" sets it to empty, so a table can tell the two states apart.
    static void Put(const char* variable, const char* value) {
        if (value) {
            setenv(variable, value, 1);
        } else {
            unsetenv(variable);
        }
    }
};

TEST_F(CultureFixture, TakesTheLocaleFromTheEnvironmentInTheCLibrarysOrder) {
    struct Case {
        const char* lcAll;
        const char* lcNumeric;
        const char* lang;
        const char* culture;
        const char* grouped;
    };
    // LC_ALL wins over LC_NUMERIC, which wins over LANG. In the row with all three set, German
    // comes from LC_ALL although LC_NUMERIC says en_US, and the grouping turns to dots with it.
    // The encoding and the "@euro" modifier are dropped from the name.
    const Case cases[] = {
        {nullptr, nullptr, nullptr, "", "1,234,567"},
        {nullptr, nullptr, "C", "", "1,234,567"},
        {nullptr, nullptr, "POSIX", "", "1,234,567"},
        {nullptr, nullptr, "C.UTF-8", "", "1,234,567"},
        {nullptr, nullptr, "de_DE.UTF-8", "de_DE", "1.234.567"},
        {nullptr, nullptr, "de_DE.UTF-8@euro", "de_DE", "1.234.567"},
        {nullptr, "en_US.UTF-8", "de_DE.UTF-8", "en_US", "1,234,567"},
        {"de_DE.UTF-8", "en_US.UTF-8", "C", "de_DE", "1.234.567"},
        {"", "", "de_DE.UTF-8", "de_DE", "1.234.567"},  // set but empty counts as unset
    };
    for (const Case& c : cases) {
        Put("LC_ALL", c.lcAll);
        Put("LC_NUMERIC", c.lcNumeric);
        Put("LANG", c.lang);
        SCOPED_TRACE(std::string("expects \"") + c.culture + "\"");
        EXPECT_EQ(Culture::FromEnvironment().Name(), c.culture);
        // Reading the environment again with nothing changed must give the object that is already
        // current.
        EXPECT_EQ(&Culture::Current(), &Culture::FromEnvironment());
        // Format takes no culture argument, so this shows that the choice above reached the
        // formatting.
        EXPECT_EQ(Format("{0:N0}", 1234567), c.grouped);
    }
    // Checked once after the loop: no row may log, not even those that end at the invariant
    // culture.
    EXPECT_TRUE(platform::Log::Lines().empty());
}

TEST_F(CultureFixture, AnUnknownEnvironmentLocaleFallsBackToInvariant) {
    // Both variables that outrank LANG are removed, or a value from the machine running the test
    // could hide the unknown locale.
    Put("LC_ALL", nullptr);
    Put("LC_NUMERIC", nullptr);
    Put("LANG", "xx_YY.UTF-8");
    EXPECT_TRUE(Culture::FromEnvironment().IsInvariant());
    // The fallback is reported exactly once, unlike the quiet choice of the invariant culture for
    // "C" or an unset environment.
    EXPECT_EQ(platform::Log::Lines().size(), 1u);
    EXPECT_EQ(Format("{0:N0}", 1234567), "1,234,567");
}

TEST_F(CultureFixture, SetAcceptsTheUsualSpellingsAndKeepsTheCultureOnAnUnknownName) {
    for (const char* name : {"de_DE", "de-DE", "de_DE.UTF-8", " de_DE "}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(Culture::Set(name));
        EXPECT_EQ(Culture::Current().Name(), "de_DE");
    }
    const Culture& german = Culture::Current();
    ASSERT_TRUE(Culture::Set("de_DE"));
    EXPECT_EQ(&Culture::Current(), &german);  // built once, the same object ever after

    EXPECT_FALSE(Culture::Set("xx_YY"));
    EXPECT_FALSE(Culture::Set("not a locale!"));
    // A refused name must leave the German culture selected, not drop back to the invariant one.
    EXPECT_EQ(&Culture::Current(), &german);
    // One line for each of the two refused names, so the successful calls before them logged
    // nothing.
    EXPECT_EQ(platform::Log::Lines().size(), 2u);

    ASSERT_TRUE(Culture::Set("C"));
    EXPECT_TRUE(Culture::Current().IsInvariant());
    EXPECT_EQ(&Culture::Current(), &Culture::Invariant());
}

TEST_F(CultureFixture, ReportsTheSeparatorsIcuGivesTheCulture) {
    struct Case {
        const char* culture;
        const char* group;
        const char* decimal;
        const char* date;
    };
    // German and Dutch share their number separators and differ in the date separator, so the date
    // column has to be looked up separately.
    const Case cases[] = {
        {"C", ",", ".", "/"},
        {"en_US", ",", ".", "/"},
        {"de_DE", ".", ",", "."},
        {"nl_NL", ".", ",", "-"},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(Culture::Set(c.culture));
        SCOPED_TRACE(c.culture);
        const Culture& culture = Culture::Current();
        EXPECT_EQ(culture.GroupSeparator(), c.group);
        EXPECT_EQ(culture.DecimalSeparator(), c.decimal);
        EXPECT_EQ(culture.DateSeparator(), c.date);
    }
}

}  // namespace
