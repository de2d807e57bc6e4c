// `spectrail library scan` and `library songs`, the real binary on a real folder: our fixture
// songs and decoys plus Debian's asc-music, then the songs that ship with the game.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>

#include <nlohmann/json.hpp>

#include "integration/Process.h"
#include "platform/audio/AudioClip.h"
#include "platform/storage/TempFolder.h"

using namespace spectrail::testing;
namespace fs = std::filesystem;

namespace {

// Each name is looked up through RealSong, whose empty answer skips the test. The "+ 3" in the
// expected counts stands for these three files.
const char* const ASC[] = {"frontiers.mp3", "machine_wars.mp3", "time_to_strike.mp3"};

// The fixture files that are songs: MP3 (any case) over 45 s, outside hidden folders.
const char* const FIXTURE_SONGS[] = {"Song With Spaces.mp3", "Ünïcødé Ärger.mp3",  "UPPER CASE.MP3",
                                     "just over 45.001.mp3", "cbr no info.mp3",    "vbr with xing.mp3",
                                     "vbr no xing.mp3",      "sub folder/deeper.mp3", "with cover.mp3"};
// The 15 split into 3 unreadable and 12 readable, yet FIXTURE_SONGS names only 9. The other 3 are
// added by a scan but stay out of the listing.
constexpr int FIXTURE_FILES = 15;  // audio names in the fixture folder outside .hidden
constexpr int FIXTURE_BAD = 3;     // notes.mp3, empty.mp3, truncated.mp3
// These are found by a scan although no --music option names their folder, so every expected
// "found" includes them.
constexpr int BUNDLED = 2;

// Gives each test its own copy of the music, so a test may delete files, and a data folder that
// starts out absent and is kept between the scans of one test.
class LibraryCommandTest : public ::testing::Test {
protected:
    void SetUp() override {
        fs::copy(std::string(SPECTRAIL_BINARY_DIR) + "/fixtures/media", music, fs::copy_options::recursive);
        fs::create_directories(asc);
        for (const char* song : ASC) {
            const std::string from = RealSong(song);
            // The skip returns from SetUp at once, and the test body does not run.
            if (from.empty()) GTEST_SKIP() << "asc-music is not installed";
            fs::copy_file(from, asc + song);
        }
    }
    nlohmann::json Scan() {
        const ProcessResult r = RunSpectrail({"library", "scan", "--music", music, "--music", asc, "--data", dataDir});
        // Kept before the checks, so a test can look for the scan's summary text on stderr after
        // this returns.
        lastErr = r.err;
        EXPECT_EQ(r.exitCode, 0) << r.err;
        EXPECT_EQ(r.OutLines().size(), 1u) << r.out;
        return nlohmann::json::parse(r.OutLines().back());
    }
    // Keyed by full path, so a test must look a song up with its folder in front, as in music +
    // name.
    std::map<std::string, nlohmann::json> Songs() {
        const ProcessResult r = RunSpectrail({"library", "songs", "--json", "--data", dataDir});
        EXPECT_EQ(r.exitCode, 0) << r.err;
        std::map<std::string, nlohmann::json> songs;
        for (const std::string& line : r.OutLines()) {
            const auto j = nlohmann::json::parse(line);
            songs[j["Song_Path"].get<std::string>()] = j;
        }
        return songs;
    }

    // Must stay the first member: the three paths below are built from it, and members are
    // initialised in declaration order.
    TempFolder root;
    std::string music = root.Path() + "music/";
    std::string asc = root.Path() + "asc/";
    std::string dataDir = root.Path() + "data";
    std::string lastErr;
};

}  // namespace

TEST_F(LibraryCommandTest, ScanThenSongsListsExactlyTheQualifyingFiles) {
    const nlohmann::json summary = Scan();
    // 15 + 3 + 2 = 20 found, of which 17 are added and 3 unreadable.
    EXPECT_EQ(summary["found"], FIXTURE_FILES + 3 + BUNDLED);
    EXPECT_EQ(summary["added"], FIXTURE_FILES - FIXTURE_BAD + 3 + BUNDLED);
    EXPECT_EQ(summary["unreadable"], FIXTURE_BAD);
    EXPECT_EQ(summary["updated"], 0);
    EXPECT_EQ(summary["removed"], 0);
    EXPECT_GT(summary["seconds"].get<double>(), 0.0);
    EXPECT_NE(lastErr.find("Scanned: "), std::string::npos) << lastErr;

    const std::map<std::string, nlohmann::json> songs = Songs();
    std::set<std::string> expected;
    for (const char* name : FIXTURE_SONGS) expected.insert(music + name);
    for (const char* name : ASC) expected.insert(asc + name);
    std::set<std::string> listed, bundled;
    // The bundled songs are told apart by "/songs/" in their path, which the copied folders,
    // music/ and asc/, do not add.
    for (const auto& [path, song] : songs) {
        (path.find("/songs/") != std::string::npos ? bundled : listed).insert(path);
    }
    // Comparing whole sets fails on a decoy that got listed as well as on a song left out.
    EXPECT_EQ(listed, expected);
    EXPECT_EQ(bundled.size(), static_cast<size_t>(BUNDLED));

    // Every length to the millisecond of what the decoder plays.
    for (const auto& [path, song] : songs) {
        auto clip = platform::audio::AudioClip::LoadFile(path, 44100);
        ASSERT_TRUE(clip) << path;
        EXPECT_NEAR(song["Duration"].get<double>(), clip->Length(), 0.010) << path;
        // This holds for the song with embedded art too; its cover shows up only as a file in the
        // cache, checked below.
        EXPECT_EQ(song["Album_Art"], "") << path;
    }
    EXPECT_FLOAT_EQ(songs.at(music + "just over 45.001.mp3")["Duration"].get<float>(), 45.001f);
    EXPECT_EQ(songs.at(music + "Ünïcødé Ärger.mp3")["Artis"], "Øresund Ensemble");
    EXPECT_EQ(songs.at(music + "Song With Spaces.mp3")["Album"], "Fixture Album");

    // One cover file, for the one song with art.
    std::vector<fs::path> covers(fs::directory_iterator(dataDir + "/cache/covers"), fs::directory_iterator{});
    ASSERT_EQ(covers.size(), 1u);
    EXPECT_EQ(covers[0].extension(), ".png");
}

TEST_F(LibraryCommandTest, ASecondScanReadsNothingAndADeletedFileGoes) {
    Scan();
    const nlohmann::json again = Scan();
    EXPECT_EQ(again["added"], 0);
    EXPECT_EQ(again["updated"], 0);
    EXPECT_EQ(again["removed"], 0);
    // The counts alone would not show that files were opened again; the stderr text does.
    EXPECT_NE(lastErr.find(", 0 read"), std::string::npos) << lastErr;

    fs::remove(music + "Song With Spaces.mp3");
    const nlohmann::json after = Scan();
    EXPECT_EQ(after["removed"], 1);
    // One fixture fewer: 14 + 3 + 2 = 19.
    EXPECT_EQ(after["found"], FIXTURE_FILES - 1 + 3 + BUNDLED);
    EXPECT_EQ(Songs().count(music + "Song With Spaces.mp3"), 0u);
}

TEST_F(LibraryCommandTest, FoldersInTheSettingsAreScannedBesideTheNamedOnes) {
    fs::create_directories(dataDir);
    // The folder has to exist first, as ofstream creates none. The temporary stream closes at the
    // end of this statement, so the file is complete before the game starts.
    std::ofstream(dataDir + "/settings.json") << nlohmann::json{{"musicFolders", asc}}.dump();
    // Scan() is not used here because it names both folders; asc must come from the settings
    // alone.
    const ProcessResult r = RunSpectrail({"library", "scan", "--music", music, "--data", dataDir});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(nlohmann::json::parse(r.OutLines().back())["found"], FIXTURE_FILES + 3 + BUNDLED);
    EXPECT_EQ(Songs().count(asc + "frontiers.mp3"), 1u);
}

// A plain TEST without the fixture, so it runs even where asc-music is missing.
TEST(LibraryCommandWordsTest, SongsBeforeAnyScanListsNothing) {
    TempFolder data;
    const ProcessResult r = RunSpectrail({"library", "songs", "--data", data.Path()});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(r.out.empty()) << r.out;
}

TEST(LibraryCommandWordsTest, BadWordsExitWithTwo) {
    TempFolder data;
    const std::vector<std::vector<std::string>> bad = {
        {"library"}, {"library", "dance"}, {"library", "songs", "--music", "x"}, {"library", "scan", "--json"},
        {"library", "scan", "--loud"}, {"library", "scan", "--music"}};
    // Taken by value, since the data folder is appended to each list. After a bare --music, the
    // appended --data lands where the folder name belongs.
    for (std::vector<std::string> words : bad) {
        words.push_back("--data");
        words.push_back(data.Path());
        const ProcessResult r = RunSpectrail(words);
        // words[1] exists even for the lone "library", where it is the appended "--data".
        EXPECT_EQ(r.exitCode, 2) << words[1];
        EXPECT_NE(r.err.find("usage"), std::string::npos) << r.err;
    }
}
