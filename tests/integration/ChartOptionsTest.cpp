// The chart options that every playing command shares, on the real binary and our click
// track: --offset-ms moves every note by that much and nothing else, and bad words are refused.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "integration/Process.h"

using namespace spectrail::testing;

namespace {
const std::string kClicks = Fixture("game/clicks_0.5s.mp3");

// Each output line is one JSON object; a line that is not JSON makes parse throw, which fails the
// test. A run that prints nothing gives an empty list.
std::vector<nlohmann::json> Notes(const ProcessResult& r) {
    std::vector<nlohmann::json> notes;
    for (const auto& line : r.OutLines()) notes.push_back(nlohmann::json::parse(line));
    return notes;
}
}  // namespace

TEST(ChartOptionsTest, AnAudioOffsetMovesEveryNoteByThatMuch) {
    for (const char* style : {"classic", "tuned"}) {
        const auto plain = Notes(RunSpectrail({"chart", kClicks, "--style", style}));
        const auto late = Notes(RunSpectrail({"chart", kClicks, "--style", style, "--offset-ms", "60"}));
        // An empty chart would let the loop below pass without comparing anything, and equal sizes
        // keep late[i] in range.
        ASSERT_FALSE(plain.empty()) << style;
        ASSERT_EQ(plain.size(), late.size()) << style;
        for (size_t i = 0; i < plain.size(); ++i) {
            EXPECT_EQ(plain[i]["lane"], late[i]["lane"]) << style << " note " << i;
            // Beats are in seconds, so 60 ms is 0.060: a note at 1.000 may land between 1.0595 and
            // 1.0605.
            EXPECT_NEAR(late[i]["beat"].get<double>() - plain[i]["beat"].get<double>(), 0.060, 0.0005)
                << style << " note " << i;
        }
    }
}

TEST(ChartOptionsTest, BadStylesAndOffsetsAreRefused) {
    // "nan" is a case of its own because C's number parsing accepts it. The last row ends at the
    // option, with no value.
    const std::vector<std::vector<std::string>> bad = {
        {"chart", kClicks, "--style", "wobbly"},     {"chart", kClicks, "--offset-ms", "late"},
        {"chart", kClicks, "--offset-ms", "900"},    {"simulate", kClicks, "--style", ""},
        {"simulate", kClicks, "--offset-ms", "nan"}, {"simulate", kClicks, "--offset-ms"},
    };
    for (const auto& args : bad) {
        const ProcessResult r = RunSpectrail(args);
        // Every row needs at least three words, since args[2] is read unchecked.
        EXPECT_EQ(r.exitCode, 2) << args[2] << " " << (args.size() > 3 ? args[3] : "");
        EXPECT_TRUE(r.out.empty());
    }
}
