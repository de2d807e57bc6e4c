// `spectrail library scan` and `library songs`, the real binary on a real folder: our fixture
// songs and decoys plus Debian's asc-music, then the songs that ship with the game; and the
// folder, file and index troubles a player's disk has: names no line or JSON may break on,
// folder links that loop or lead out, a huge tag, a lying length header, another program's
// write lock on the index, a full disk.
#include <gtest/gtest.h>

#include <sqlite3.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <thread>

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
const char* const FIXTURE_SONGS[] = {"Song With Spaces.mp3", "Ünïcødé Ärger.mp3",     "UPPER CASE.MP3",
                                     "just over 45.001.mp3", "cbr no info.mp3",       "vbr with xing.mp3",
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

// No index, or an empty file where it should be (a scan that could not make its tables): one
// clear line, never SQLite's "no such table".
TEST(LibraryCommandWordsTest, SongsOnAMissingOrEmptyIndexSaysSo) {
    for (const bool emptyFile : {false, true}) {
        TempFolder data;
        if (emptyFile) data.Write("media.db", "");
        for (const char* json : {"--json", ""}) {
            std::vector<std::string> words = {"library", "songs", "--data", data.Path()};
            if (*json) words.push_back(json);
            const ProcessResult r = RunSpectrail(words);
            EXPECT_EQ(r.exitCode, 0) << r.err;
            EXPECT_TRUE(r.out.empty()) << r.out;
            EXPECT_NE(r.err.find("the media index is empty"), std::string::npos) << emptyFile << ": " << r.err;
            EXPECT_EQ(TempFolder::Read(data.Path() + "log.txt").find("no such table"), std::string::npos);
        }
    }
}

TEST(LibraryCommandWordsTest, BadWordsExitWithTwo) {
    TempFolder data;
    const std::vector<std::vector<std::string>> bad = {{"library"},
                                                       {"library", "dance"},
                                                       {"library", "songs", "--music", "x"},
                                                       {"library", "scan", "--json"},
                                                       {"library", "scan", "--loud"},
                                                       {"library", "scan", "--music"}};
    for (std::vector<std::string> words : bad) {
        words.push_back("--data");
        words.push_back(data.Path());
        const ProcessResult r = RunSpectrail(words);
        EXPECT_EQ(r.exitCode, 2) << words[1];
        EXPECT_NE(r.err.find("usage"), std::string::npos) << r.err;
    }
}

namespace {

// What `library songs` escapes in its tab-separated lines, undone.
std::string Unescape(const std::string& field) {
    std::string out;
    for (size_t i = 0; i < field.size(); ++i) {
        if (field[i] != '\\' || i + 1 == field.size()) {
            out += field[i];
            continue;
        }
        const char c = field[++i];
        if (c == 'n') {
            out += '\n';
        } else if (c == 't') {
            out += '\t';
        } else if (c == 'r') {
            out += '\r';
        } else if (c == 'x' && i + 2 < field.size()) {
            out += static_cast<char>(std::stoi(field.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else {
            out += c;
        }
    }
    return out;
}

std::vector<std::string> Split(const std::string& line, char by) {
    std::vector<std::string> parts(1);
    for (const char c : line) {
        if (c == by) {
            parts.emplace_back();
        } else {
            parts.back() += c;
        }
    }
    return parts;
}

// Runs a shell command line of our own (a fixture script, the system's mount); its exit status.
int Shell(const std::string& command) { return std::system(command.c_str()); }

std::string Quoted(const std::string& path) { return "'" + path + "'"; }

// A second program's connection to the index, as a player's database tool would hold one.
class OtherConnection {
public:
    explicit OtherConnection(const std::string& path) { sqlite3_open(path.c_str(), &db_); }
    ~OtherConnection() { sqlite3_close(db_); }
    bool Exec(const char* sql) { return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

private:
    sqlite3* db_ = nullptr;
};

}  // namespace

// A file name that is not UTF-8 (a Latin-1 name from an old disk) and names with a tab, a line
// break and a backslash: every JSON line parses, and its path gives the file's bytes back (the
// bytes that are not UTF-8 as \udcXX, undone by Python's os.fsencode); every plain line keeps its
// four fields, and its escaped path names the file.
TEST_F(LibraryCommandTest, SongsEscapesNamesThatWouldBreakItsLines) {
    const std::string song = music + "Song With Spaces.mp3";
    const std::vector<std::string> names = {"caf\xe9 Latin-1.mp3", "line\nbreak.mp3", "tab\there.mp3",
                                            "back\\slash.mp3", "bell\x07.mp3"};
    for (const std::string& name : names) fs::copy_file(song, asc + name);
    Scan();

    const ProcessResult json = RunSpectrail({"library", "songs", "--json", "--data", dataDir});
    ASSERT_EQ(json.exitCode, 0) << json.err;
    const std::string lines = root.Write("songs.json", json.out);
    // A JSON reader that keeps lone surrogates (Python's does), and the bytes back from them.
    const std::string check = root.Write("check.py",
                                         "import json, os, sys\n"
                                         "n = 0\n"
                                         "for line in open(sys.argv[1], encoding='utf-8'):\n"
                                         "    path = os.fsencode(json.loads(line)['Song_Path'])\n"
                                         "    assert os.path.isfile(path), path\n"
                                         "    n += 1\n"
                                         "print(n)\n");
    const std::string count = root.Path() + "count.txt";
    ASSERT_EQ(Shell("python3 " + Quoted(check) + " " + Quoted(lines) + " > " + Quoted(count)), 0) << json.out;
    EXPECT_EQ(std::stoi(TempFolder::Read(count)), static_cast<int>(json.OutLines().size()));

    const ProcessResult plain = RunSpectrail({"library", "songs", "--data", dataDir});
    ASSERT_EQ(plain.exitCode, 0) << plain.err;
    ASSERT_EQ(plain.OutLines().size(), json.OutLines().size()) << plain.out;
    std::set<std::string> listed;
    for (const std::string& line : plain.OutLines()) {
        const std::vector<std::string> fields = Split(line, '\t');
        ASSERT_EQ(fields.size(), 4u) << line;
        listed.insert(Unescape(fields[3]));
    }
    for (const std::string& name : names) EXPECT_EQ(listed.count(asc + name), 1u) << name;
    for (const std::string& path : listed) EXPECT_TRUE(fs::is_regular_file(path)) << path;
}

// `loop -> .` would list every song again under loop/, and `up -> ..` would walk the folder
// beside the chosen one: neither is walked, and each song is listed once.
TEST_F(LibraryCommandTest, FolderLinksThatLoopOrLeadOutAreNotWalked) {
    fs::create_directory_symlink(".", music + "loop");
    fs::create_directory_symlink("..", music + "up");
    fs::create_directory_symlink("..", music + "sub folder/up");
    const ProcessResult r = RunSpectrail({"library", "scan", "--music", music, "--data", dataDir});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(nlohmann::json::parse(r.OutLines().back())["found"], FIXTURE_FILES + BUNDLED);
    std::set<std::string> listed;
    for (const auto& [path, song] : Songs()) {
        if (path.find("/songs/") == std::string::npos) listed.insert(path);
    }
    std::set<std::string> expected;
    for (const char* name : FIXTURE_SONGS) expected.insert(music + name);
    EXPECT_EQ(listed, expected);
    EXPECT_NE(TempFolder::Read(dataDir + "/log.txt").find("it is a link to a folder"), std::string::npos);
}

// A picture of 20 MB in the tag (made by our script): the song is listed with its tags and its
// length, the picture is left out of the cover cache with one line saying so.
TEST_F(LibraryCommandTest, APictureOverTheLimitIsLeftOutAndTheSongKeepsItsTags) {
    const std::string big = music + "big tag.mp3";
    ASSERT_EQ(Shell("python3 " + Quoted(std::string(SPECTRAIL_SOURCE_DIR) + "/scripts/make-big-tag.py") + " " +
                    Quoted(music + "Song With Spaces.mp3") + " " + Quoted(big) + " 20 'Big Tag'"),
              0);
    Scan();
    const std::map<std::string, nlohmann::json> songs = Songs();
    ASSERT_EQ(songs.count(big), 1u);
    EXPECT_EQ(songs.at(big)["Artis"], "Heavy Tags");
    EXPECT_EQ(songs.at(big)["Album"], "Big Tags");
    EXPECT_NEAR(songs.at(big)["Duration"].get<double>(),
                songs.at(music + "Song With Spaces.mp3")["Duration"].get<double>(), 0.001);
    // Only the one small cover of the fixtures.
    std::vector<fs::path> covers(fs::directory_iterator(dataDir + "/cache/covers"), fs::directory_iterator{});
    EXPECT_EQ(covers.size(), 1u);
    const std::string log = TempFolder::Read(dataDir + "/log.txt");
    EXPECT_NE(log.find("big tag.mp3 read in part: left out a picture of 20 MB"), std::string::npos) << log;
}

// An Info/Xing header claiming four billion frames in a file of a few hundred kilobytes: the
// length is the file's own, counted, not 27 years.
TEST_F(LibraryCommandTest, AnInfoHeaderClaimingMoreFramesThanTheFileHoldsIsNotBelieved) {
    const std::string liar = music + "lying header.mp3";
    std::string bytes = TempFolder::Read(music + "vbr with xing.mp3");
    size_t at = bytes.find("Xing");
    if (at == std::string::npos) at = bytes.find("Info");
    ASSERT_LT(at, 8192u);
    ASSERT_TRUE(bytes[at + 7] & 1) << "the header has a frame count";
    bytes.replace(at + 8, 4, "\xff\xff\xff\xf0", 4);
    std::ofstream(liar, std::ios::binary) << bytes;
    Scan();
    const std::map<std::string, nlohmann::json> songs = Songs();
    ASSERT_EQ(songs.count(liar), 1u);
    auto clip = platform::audio::AudioClip::LoadFile(liar, 44100);
    ASSERT_TRUE(clip);
    EXPECT_NEAR(songs.at(liar)["Duration"].get<double>(), clip->Length(), 0.05);
}

// Another program holds a write transaction on the index while a rescan has rows to write: the
// scan waits for it (the index is not set aside as damaged), and writes once it is let go.
TEST_F(LibraryCommandTest, AScanWaitsForAnotherProgramsWriteLock) {
    Scan();
    fs::last_write_time(music + "Song With Spaces.mp3",
                        fs::last_write_time(music + "Song With Spaces.mp3") + std::chrono::seconds(10));
    OtherConnection other(dataDir + "/media.db");
    ASSERT_TRUE(other.Exec("BEGIN IMMEDIATE"));
    RunningSpectrail scan = StartSpectrail({"library", "scan", "--music", music, "--music", asc, "--data", dataDir});
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    EXPECT_FALSE(fs::exists(dataDir + "/media.db.broken"));
    ASSERT_TRUE(other.Exec("COMMIT"));
    EXPECT_EQ(scan.Wait(), 0);
    EXPECT_FALSE(fs::exists(dataDir + "/media.db.broken"));
    EXPECT_EQ(Songs().size(), std::size(FIXTURE_SONGS) + std::size(ASC) + BUNDLED);
}

// The data folder's disk fills up before a rescan that has rows to write: the scan fails with a
// clear line and exit 1, and the index it could not write stays as it was, not set aside.
TEST_F(LibraryCommandTest, AFullDiskNeverSetsAGoodIndexAside) {
    if (::geteuid() != 0) GTEST_SKIP() << "mounting a small tmpfs for the data folder needs root";
    fs::create_directories(dataDir);
    if (::mount("tmpfs", dataDir.c_str(), "tmpfs", 0, "size=1m") != 0) {
        GTEST_SKIP() << "cannot mount a tmpfs here: " << std::strerror(errno);
    }
    struct Unmount {
        std::string path;
        ~Unmount() { ::umount2(path.c_str(), MNT_DETACH); }
    } unmount{dataDir};
    Scan();
    const size_t before = Songs().size();
    ASSERT_EQ(before, std::size(FIXTURE_SONGS) + std::size(ASC) + BUNDLED);
    for (const char* name : FIXTURE_SONGS) {
        fs::last_write_time(music + name, fs::last_write_time(music + name) + std::chrono::seconds(10));
    }
    // Fill the disk to its last byte.
    {
        std::ofstream filler(dataDir + "/filler", std::ios::binary);
        const std::string block(4096, 'x');
        while (filler.write(block.data(), static_cast<std::streamsize>(block.size()))) {}
    }
    const ProcessResult r = RunSpectrail({"library", "scan", "--music", music, "--music", asc, "--data", dataDir});
    EXPECT_EQ(r.exitCode, 1) << r.err;
    EXPECT_NE(r.err.find("The media index could not be written"), std::string::npos) << r.err;
    EXPECT_FALSE(fs::exists(dataDir + "/media.db.broken"));
    fs::remove(dataDir + "/filler");
    EXPECT_EQ(Songs().size(), before);
}
