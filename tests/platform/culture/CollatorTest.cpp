// Collator and TextCase: dictionary order per locale, the root order for C, POSIX and no
// locale, the locale read from the environment in the C library's order, and case-blind
// searching in any script. Sets LC_ALL, LC_COLLATE, LC_CTYPE and LANG, restoring them after.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "platform/culture/Collator.h"
#include "platform/culture/TextCase.h"
#include "platform/engine/Log.h"

using namespace platform::culture;

namespace {

// Runs small tables of words through the collator and the lower-casing, and compares the results
// with spelled-out expectations. The fixture starts each test with the locale variables unset, so
// a test sets what it needs through Put and then calls Collator::FromEnvironment to have it read.
// That call also moves Collator::Current, which the whole process shares, so the fixture has to
// undo both the variables and the selection. Tests that pass a locale name straight to ForLocale
// or Lower do not depend on the variables.
constexpr const char* Variables[] = {"LC_ALL", "LC_COLLATE", "LC_CTYPE", "LANG"};

struct LocaleFixture : ::testing::Test {
    // Same order as Variables. An empty optional means the variable was not set, which differs
    // from a saved empty string.
    std::optional<std::string> saved[4];

    void SetUp() override {
        for (int i = 0; i < 4; ++i) {
            // The value is copied into a string before unsetenv, because the pointer from getenv
            // may not outlive a change to the environment.
            if (const char* value = std::getenv(Variables[i])) saved[i] = value;
            unsetenv(Variables[i]);
        }
        platform::Log::SetEcho(false);
        platform::Log::Clear();
    }
    void TearDown() override {
        for (int i = 0; i < 4; ++i) Put(Variables[i], saved[i] ? saved[i]->c_str() : nullptr);
        // Has to follow the loop: it chooses the current collator again from the restored
        // variables, so the last test's locale does not stay selected.
        Collator::FromEnvironment();
    }
    // A null value removes the variable, while "" leaves it set but empty. The tables use both,
    // since the two states reach the lookup differently.
    static void Put(const char* variable, const char* value) {
        if (value) {
            setenv(variable, value, 1);
        } else {
            unsetenv(variable);
        }
    }
};

// Takes the words by value, so the caller's list keeps its order for the next locale. The stable
// sort leaves words that compare equal in input order, which keeps the result predictable.
std::vector<std::string> Sorted(std::vector<std::string> words, const Collator& collator) {
    std::stable_sort(words.begin(), words.end(),
                     [&](const std::string& a, const std::string& b) { return collator.Less(a, b); });
    return words;
}

}  // namespace

TEST_F(LocaleFixture, SortsAsTheLocalesDictionary) {
    struct Case {
        const char* locale;
        std::vector<std::string> expected;
    };
    const std::vector<std::string> words = {"Zebra", "Banane", "Äpfel", "apple", "Apfel"};
    // "Apfel" comes before "apple" because f sorts before p at the third letter; case is not
    // reached. German treats Ä as an accented A, so "Äpfel" follows "Apfel" directly, while
    // Swedish has Ä as a letter of its own after Z.
    const Case cases[] = {
        {"de_DE.UTF-8", {"Apfel", "Äpfel", "apple", "Banane", "Zebra"}},
        {"sv_SE.UTF-8", {"Apfel", "apple", "Banane", "Zebra", "Äpfel"}},
        // The invariant order: letters first by their base, then accents, then case.
        {"C", {"Apfel", "Äpfel", "apple", "Banane", "Zebra"}},
        {"POSIX", {"Apfel", "Äpfel", "apple", "Banane", "Zebra"}},
        {"", {"Apfel", "Äpfel", "apple", "Banane", "Zebra"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Sorted(words, Collator::ForLocale(c.locale)), c.expected) << c.locale;
    }
}

TEST_F(LocaleFixture, CAndNoLocaleAreADictionaryNotCodePoints) {
    // Code-point order would put every capital before every small letter: "Banane" < "apple".
    for (const char* lang : {"C", "POSIX", "C.UTF-8", static_cast<const char*>(nullptr)}) {
        Put("LANG", lang);
        const Collator& collator = Collator::FromEnvironment();
        EXPECT_TRUE(collator.Less("apple", "Banane")) << (lang ? lang : "(unset)");
        // Byte order would fail here too: Ä starts with a byte above 0x7F in UTF-8, and B is 0x42.
        EXPECT_TRUE(collator.Less("Äpfel", "Banane")) << (lang ? lang : "(unset)");
        EXPECT_EQ(collator.Name(), "");
    }
}

TEST_F(LocaleFixture, TakesTheSortingLocaleInTheCLibrarysOrder) {
    struct Case {
        const char* lcAll;
        const char* lcCollate;
        const char* lang;
        const char* name;
    };
    const Case cases[] = {
        {nullptr, nullptr, "sv_SE.UTF-8", "sv_SE"},
        {nullptr, "de_DE.UTF-8", "sv_SE.UTF-8", "de_DE"},
        {"sv_SE.UTF-8", "de_DE.UTF-8", "C", "sv_SE"},
        {"", "", "de_DE.UTF-8", "de_DE"},  // set but empty counts as unset
    };
    for (const Case& c : cases) {
        Put("LC_ALL", c.lcAll);
        Put("LC_COLLATE", c.lcCollate);
        Put("LANG", c.lang);
        const Collator& collator = Collator::FromEnvironment();
        EXPECT_EQ(collator.Name(), c.name);
        // Compares addresses, not names: the choice must have become the current collator itself.
        EXPECT_EQ(&Collator::Current(), &collator);
    }
    // The last case left both variables set to "", so they are removed to let LANG alone decide.
    Put("LC_ALL", nullptr);
    Put("LC_COLLATE", nullptr);
    Put("LANG", "sv_SE.UTF-8");
    EXPECT_GT(Collator::FromEnvironment().Compare("Äpfel", "Zebra"), 0);
}

TEST_F(LocaleFixture, EqualTextsCompareEqualAndBrokenBytesDoNotCrash) {
    const Collator& root = Collator::ForLocale("");
    EXPECT_EQ(root.Compare("Intro.mp3", "Intro.mp3"), 0);
    EXPECT_EQ(root.Compare("", ""), 0);
    EXPECT_LT(root.Compare("", "a"), 0);
    // Neither 0xFF nor 0xFE can occur in valid UTF-8. Such text must still equal itself and differ
    // from the same word without the bytes.
    const std::string broken = "\xff\xfe song";
    EXPECT_EQ(root.Compare(broken, broken), 0);
    EXPECT_NE(root.Compare(broken, "song"), 0);
}

// A name the host cannot sort by (too long to be a locale at all) says so once and sorts as
// the root order does, under the root's empty name; asked again, it is the same collator.
TEST_F(LocaleFixture, ALocaleTheHostCannotSortByIsTheRootOrderWithOneLine) {
    const std::string name(200, 'x');
    const Collator& collator = Collator::ForLocale(name);
    EXPECT_EQ(collator.Name(), "");
    EXPECT_TRUE(collator.Less("apple", "Banane"));
    EXPECT_TRUE(collator.Less("Äpfel", "Banane"));
    EXPECT_EQ(&Collator::ForLocale(name), &collator);
    EXPECT_EQ(platform::Log::Count("for sorting"), 1);
    EXPECT_TRUE(platform::Log::Contains("using the root order"));
}

TEST_F(LocaleFixture, LowerCasesEveryScriptAndFollowsTheLocale) {
    struct Case {
        const char* locale;
        const char* text;
        const char* lower;
    };
    const Case cases[] = {
        {"", "Beat IT", "beat it"},        {"", "ÄPFEL Über", "äpfel über"}, {"", "ΣΟΦΊΑ", "σοφία"},  // final sigma
        {"", "ПРИВЕТ", "привет"},          {"", "東京 MIX", "東京 mix"},  // no case: kept as it is
        {"tr_TR", "ISTANBUL", "ıstanbul"},                                // Turkish capital I has no dot in small
        {"de_DE", "ISTANBUL", "istanbul"},
    };
    for (const Case& c : cases) EXPECT_EQ(TextCase::Lower(c.text, c.locale), c.lower) << c.locale << " " << c.text;
    Put("LC_CTYPE", "tr_TR.UTF-8");
    EXPECT_EQ(TextCase::Lower("I"), "ı");
    Put("LC_ALL", "en_US.UTF-8");
    EXPECT_EQ(TextCase::Lower("I"), "i");
}
