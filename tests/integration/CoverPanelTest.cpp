// The cover panel in whole headless games: a record whose cover is missing or not a picture
// logs one line in the data folder's log and plays the same game as one without a cover; a
// cover whose path has spaces, "#" and non-ASCII letters loads without a line.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "integration/Process.h"

using namespace spectrail::testing;

namespace {

int CountOf(const std::string& text, const std::string& part) {
    int n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

struct CoverCase {
    const char* name;
    const char* picture;  // fixture copied in as the cover, "" for none at that path
    const char* coverName;
    int errorLines;
    const char* text;
};

const CoverCase COVER_CASES[] = {
    {"Missing", "", "gone.png", 1, "HTTP/1.1 404 Not Found"},
    {"NotAPicture", "not_an_image.png", "cover.png", 1, "Cannot decode the image"},
    {"AwkwardName", "green.jpg", "Pochettes #3/Été à Zürich.jpg", 0, "Cannot"},
};

class CoverPanelTest : public ::testing::TestWithParam<CoverCase> {};

}  // namespace

TEST_P(CoverPanelTest, GameGoesOnWithTheSameResult) {
    const CoverCase& c = GetParam();
    const auto data = std::filesystem::temp_directory_path() /
                      ("spectrail-cover-" + std::string(c.name) + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(data);
    const std::string song = Fixture("game/clicks_0.5s.mp3");
    const ProcessResult first = RunSpectrail({"simulate", song, "--data", data.string(), "--json"});
    ASSERT_EQ(first.exitCode, 0) << first.err;

    const auto cover = data / "art" / c.coverName;
    std::filesystem::create_directories(cover.parent_path());
    if (*c.picture) std::filesystem::copy_file(Fixture(std::string("images/") + c.picture), cover);
    const auto recordFile = data / "Songs" / "clicks_0.5s.mp3.json";
    auto record = nlohmann::json::parse(Read(recordFile));
    record["cover"] = cover.string();
    std::ofstream(recordFile) << record.dump();
    std::filesystem::remove(data / "log.txt");

    const ProcessResult again = RunSpectrail({"simulate", song, "--data", data.string(), "--json"});
    ASSERT_EQ(again.exitCode, 0) << again.err;
    const auto before = nlohmann::json::parse(first.OutLines().back());
    const auto after = nlohmann::json::parse(again.OutLines().back());
    for (const char* key : {"score", "totalHit", "totalNote", "rate", "highestStreak"}) {
        EXPECT_EQ(after[key], before[key]) << key;
    }
    const std::string log = Read(data / "log.txt");
    EXPECT_EQ(CountOf(log, c.text), c.errorLines) << log;
    EXPECT_EQ(CountOf(log, "file://"), c.errorLines) << log;
    std::filesystem::remove_all(data);
}

INSTANTIATE_TEST_SUITE_P(CoverPanel, CoverPanelTest, ::testing::ValuesIn(COVER_CASES),
                         [](const auto& info) { return std::string(info.param.name); });
