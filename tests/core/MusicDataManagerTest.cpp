// MusicDataManager against real files in a fresh data folder per test: file names, overwrite
// rules, what loading skips, and saves that fail without harming the old record.
// Audio files are stand-ins: the store only checks that they exist.
#include "core/MusicDataManager.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/engine/Log.h"
#include "platform/storage/DataFolder.h"
#include "platform/storage/FileSizeLimit.h"
#include "platform/storage/FileSystem.h"
#include "platform/storage/TempFolder.h"

using platform::Log;
using platform::storage::DataFolder;
using platform::storage::FileSystem;
using spectrail::MusicData;
using spectrail::MusicDataManager;

namespace {

// Directory order is unspecified, so names are sorted before they are compared. A name sorts ahead
// of longer names that begin with it: x.mp3.json comes before x.mp3.json.unreadable-..., which
// lets callers take index 0 as the live record.
std::vector<std::string> SortedNames(const std::string& dir) {
    std::vector<std::string> names;
    for (const auto& file : FileSystem::ListFiles(dir)) names.push_back(FileSystem::FileName(file));
    std::sort(names.begin(), names.end());
    return names;
}

class MusicDataManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        DataFolder::Set(data.Path());
        Log::Clear();
    }

    // A song whose audio file exists under the test's music folder.
    MusicData Song(const std::string& relativePath, int score = -1) {
        MusicData song;
        song.song_path = music.Write(relativePath, "ID3");
        song.song_score = score;
        // Too large for a double to hold: doubles are 128 apart at this size, so a detour through
        // one would give 638396640000000000 and the text comparisons would fail.
        song.song_added = 638396640000000001;
        return song;
    }

    std::string RecordPath(const std::string& fileName) { return MusicDataManager::SONGS_FOLDER() + fileName; }

    // Paths come in whatever order loading gives them. The tests here expect at most one song, so
    // they don't depend on it; a test with two would have to sort first.
    std::vector<std::string> LoadedPaths() {
        std::vector<std::string> paths;
        for (const auto& song : MusicDataManager::LoadSongs()) paths.push_back(song->song_path);
        return paths;
    }

    TempFolder data;
    TempFolder music;
};

}  // namespace

TEST_F(MusicDataManagerTest, SongsFolderFollowsTheDataFolder) {
    EXPECT_EQ(MusicDataManager::SONGS_FOLDER(), data.Path() + "Songs/");
    TempFolder other;
    // Switching after the first call shows that the path is worked out per call; a value cached at
    // first use would still point into `data`.
    DataFolder::Set(other.Path());
    EXPECT_EQ(MusicDataManager::SONGS_FOLDER(), other.Path() + "Songs/");
}

TEST_F(MusicDataManagerTest, RecordIsStoredUnderTheSongFileNameAndLoadsBack) {
    MusicData song;
    // Saving doesn't look for the audio, so this record is written all the same; the check happens
    // on loading.
    song.song_path = "/a/Intro.mp3";
    ASSERT_TRUE(MusicDataManager::SaveSong(song, true));  // also creates the missing folder
    EXPECT_EQ(TempFolder::Read(RecordPath("Intro.mp3.json")), song.ToJson().value());
    EXPECT_EQ(FileSystem::ListFiles(MusicDataManager::SONGS_FOLDER()).size(), 1u);

    const MusicData present = Song("album/Outro.mp3", 900);
    ASSERT_TRUE(MusicDataManager::SaveSong(present, true));
    const auto loaded = MusicDataManager::LoadSongs();
    ASSERT_EQ(loaded.size(), 1u);  // /a/Intro.mp3 does not exist
    // Comparing the JSON texts covers every stored field at once, including the exact ticks.
    EXPECT_EQ(loaded[0]->ToJson(), present.ToJson());
}

TEST_F(MusicDataManagerTest, OverrideFalseLeavesAnExistingFileByteForByte) {
    const std::string path = RecordPath("x.mp3.json");
    const MusicData song = Song("x.mp3", 100);
    const std::string handWritten = "{\"song_path\": \"" + song.song_path + "\" }\n";
    data.Write("Songs/x.mp3.json", handWritten);
    EXPECT_FALSE(MusicDataManager::SaveSong(song, false));
    EXPECT_EQ(TempFolder::Read(path), handWritten);
    EXPECT_TRUE(MusicDataManager::SaveSong(song, true));
    EXPECT_EQ(TempFolder::Read(path), song.ToJson().value());
}

// The record named after the file belongs to the song that got there first; a song of the same
// file name in another folder keeps its own record beside it, found again by every operation.
TEST_F(MusicDataManagerTest, SongsWithTheSameFileNameKeepRecordsOfTheirOwn) {
    MusicData first = Song("a/x.mp3", 1);
    MusicData second = Song("b/x.mp3", 2);
    ASSERT_TRUE(MusicDataManager::SaveSong(first, true));
    ASSERT_TRUE(MusicDataManager::SaveSong(second, true));
    EXPECT_EQ(TempFolder::Read(RecordPath("x.mp3.json")), first.ToJson().value());
    const std::vector<std::string> names = SortedNames(MusicDataManager::SONGS_FOLDER());
    ASSERT_EQ(names.size(), 2u);
    const std::string secondName = names[0] == "x.mp3.json" ? names[1] : names[0];
    EXPECT_EQ(secondName.size(), std::string("x.mp3.0123456789abcdef.json").size()) << secondName;
    EXPECT_EQ(TempFolder::Read(RecordPath(secondName)), second.ToJson().value());

    // Saves go back to each song's own file; nothing else appears.
    first.song_score = 10;
    second.song_score = 20;
    ASSERT_TRUE(MusicDataManager::SaveSong(second, true));
    ASSERT_TRUE(MusicDataManager::SaveSong(first, true));
    EXPECT_EQ(SortedNames(MusicDataManager::SONGS_FOLDER()).size(), 2u);
    EXPECT_EQ(MusicDataManager::ReadSong(first).value().song_score, 10);
    EXPECT_EQ(MusicDataManager::ReadSong(second).value().song_score, 20);
    std::vector<std::string> loaded = LoadedPaths();
    std::sort(loaded.begin(), loaded.end());
    EXPECT_EQ(loaded, (std::vector<std::string>{first.song_path, second.song_path}));
    EXPECT_FALSE(MusicDataManager::SaveSong(second, false));

    // Removing the first leaves the second's record, which stays where it is when saved again.
    EXPECT_TRUE(MusicDataManager::RemoveSong(first));
    EXPECT_FALSE(MusicDataManager::RemoveSong(first));
    ASSERT_TRUE(MusicDataManager::SaveSong(second, true));
    EXPECT_EQ(SortedNames(MusicDataManager::SONGS_FOLDER()), std::vector<std::string>{secondName});
    EXPECT_EQ(LoadedPaths(), std::vector<std::string>{second.song_path});
    // A third song of that name now takes the free name.
    const MusicData third = Song("c/x.mp3", 3);
    ASSERT_TRUE(MusicDataManager::SaveSong(third, true));
    EXPECT_EQ(TempFolder::Read(RecordPath("x.mp3.json")), third.ToJson().value());
    EXPECT_TRUE(MusicDataManager::RemoveSong(second));
    EXPECT_EQ(LoadedPaths(), std::vector<std::string>{third.song_path});
}

// Neither name is ever taken from another song: with both held by others (a hash shared by two
// paths), the save fails in one line and both records stay as they were.
TEST_F(MusicDataManagerTest, SaveFailsRatherThanReplaceAnotherSongsRecordUnderEitherName) {
    const MusicData first = Song("a/x.mp3", 1);
    const MusicData second = Song("b/x.mp3", 2);
    ASSERT_TRUE(MusicDataManager::SaveSong(first, true));
    ASSERT_TRUE(MusicDataManager::SaveSong(second, true));
    std::string secondName;
    for (const std::string& name : SortedNames(MusicDataManager::SONGS_FOLDER())) {
        if (name != "x.mp3.json") secondName = name;
    }
    MusicData squatter = Song("c/x.mp3", 3);
    data.Write("Songs/" + secondName, squatter.ToJson().value());
    Log::Clear();
    EXPECT_FALSE(MusicDataManager::SaveSong(second, true));
    EXPECT_EQ(TempFolder::Read(RecordPath("x.mp3.json")), first.ToJson().value());
    EXPECT_EQ(TempFolder::Read(RecordPath(secondName)), squatter.ToJson().value());
    EXPECT_EQ(Log::Lines().size(), 1u);
    EXPECT_EQ(Log::Count("is the record of " + squatter.song_path), 1);
    EXPECT_FALSE(MusicDataManager::ReadSong(second).has_value());
    EXPECT_FALSE(MusicDataManager::RemoveSong(second));
}

TEST_F(MusicDataManagerTest, RemoveSongDeletesOnlyTheWholeNameMatch) {
    const MusicData song = Song("x.mp3");
    data.Write("Songs/x.mp3.json.bak", "keep");
    // Differs from the song's record only in case, so this needs a file system that tells X from
    // x.
    data.Write("Songs/X.mp3.json", "keep");
    EXPECT_FALSE(MusicDataManager::RemoveSong(song));
    ASSERT_TRUE(MusicDataManager::SaveSong(song, true));
    EXPECT_TRUE(MusicDataManager::RemoveSong(song));
    EXPECT_EQ(FileSystem::ListFiles(MusicDataManager::SONGS_FOLDER()).size(), 2u);
}

TEST_F(MusicDataManagerTest, LoadingIgnoresOtherExtensionsAndSkipsBrokenFilesWithOneLine) {
    const MusicData good = Song("good.mp3");
    ASSERT_TRUE(MusicDataManager::SaveSong(good, true));
    const std::string record = good.ToJson().value();
    // This file and the next two hold a valid record of a song that exists. If the loader took one
    // of them, the good path would appear twice below.
    data.Write("Songs/upper.JSON", record);
    data.Write("Songs/notes.txt", record);
    data.Write("Songs/good.json.bak", record);
    data.Write("Songs/broken.mp3.json", "{\"song_path\":");
    data.Write("Songs/empty.mp3.json", "");
    data.Write("Songs/typed.mp3.json", "{\"song_score\":\"lots\"}");
    std::filesystem::create_directory(RecordPath("folder.json"));

    EXPECT_EQ(LoadedPaths(), std::vector<std::string>{good.song_path});
    // One line for each of the three broken records. The other extensions and the folder named
    // like a record add none, and neither does the save above, since the log was last cleared in
    // `SetUp`.
    EXPECT_EQ(Log::Lines().size(), 3u);
    for (const char* name : {"broken.mp3.json", "empty.mp3.json", "typed.mp3.json"}) {
        EXPECT_EQ(Log::Count(name), 1) << name;
    }
}

TEST_F(MusicDataManagerTest, RecordOfAMissingAudioFileStaysOnDiskAndReturnsWithIt) {
    const MusicData song = Song("gone.mp3");
    ASSERT_TRUE(MusicDataManager::SaveSong(song, true));
    std::filesystem::remove(song.song_path);
    EXPECT_TRUE(LoadedPaths().empty());
    EXPECT_TRUE(FileSystem::Exists(RecordPath("gone.mp3.json")));
    // Puts the audio back at the same path, the one the untouched record still names.
    music.Write("gone.mp3", "ID3");
    EXPECT_EQ(LoadedPaths(), std::vector<std::string>{song.song_path});
}

// A list of a few thousand records is read by several threads; what comes back, and what is
// logged, is in the folder's listing order as when one thread reads them all.
TEST_F(MusicDataManagerTest, ALargeListLoadsInListingOrderWithEveryLineAndGoneSongOnce) {
    const int count = 2100;
    for (int i = 0; i < count; ++i) {
        const std::string name = "song" + std::to_string(i) + ".mp3";
        // Every 300th song's file is gone, every 500th record broken.
        const bool missing = i % 300 == 7;
        if (!missing) music.Write(name, "ID3");
        MusicData song;
        song.song_path = music.Path() + (missing ? "missing/" : "") + name;
        song.song_score = i;
        data.Write("Songs/" + name + ".json", i % 500 == 3 ? std::string("{\"song_score\":") : song.ToJson().value());
    }
    std::vector<std::string> expected, expectedGone, expectedLines;
    for (const std::string& file : FileSystem::ListFiles(MusicDataManager::SONGS_FOLDER())) {
        const std::string name = FileSystem::FileName(file);
        const int i = std::stoi(name.substr(4));
        if (i % 500 == 3) expectedLines.push_back(file);
        else if (i % 300 == 7) expectedGone.push_back(music.Path() + "missing/" + name.substr(0, name.size() - 5));
        else expected.push_back(music.Path() + name.substr(0, name.size() - 5));
    }
    std::vector<MusicData> gone;
    std::vector<std::string> loaded, goneNames;
    for (const auto& song : MusicDataManager::LoadSongs(&gone)) loaded.push_back(song->song_path);
    for (const MusicData& song : gone) goneNames.push_back(song.song_path);
    EXPECT_EQ(loaded, expected);
    EXPECT_EQ(goneNames, expectedGone);
    ASSERT_EQ(Log::Lines().size(), expectedLines.size());
    for (size_t i = 0; i < expectedLines.size(); ++i) {
        EXPECT_NE(Log::Lines()[i].find(expectedLines[i] + ": not valid JSON"), std::string::npos) << Log::Lines()[i];
    }
}

TEST_F(MusicDataManagerTest, LoadingFromAMissingFolderCreatesItAndFindsNothing) {
    EXPECT_TRUE(MusicDataManager::LoadSongs().empty());
    EXPECT_TRUE(FileSystem::IsDirectory(MusicDataManager::SONGS_FOLDER()));
}

// A full disk halfway through the write: the save fails and the old record is untouched.
TEST_F(MusicDataManagerTest, FailedSaveReturnsFalseAndKeepsTheOldRecord) {
    MusicData song = Song("x.mp3", 100);
    ASSERT_TRUE(MusicDataManager::SaveSong(song, true));
    const std::string before = TempFolder::Read(RecordPath("x.mp3.json"));
    song.song_score = 200;
    // Makes the new record larger than 65,536 bytes against the 4,096 allowed below, so the write
    // is certain to hit the limit.
    song.cover = std::string(64 * 1024, 'c');
    bool saved = true;
    {
        // Lives only in this block, so the limit covers the save and not the checks after it.
        FileSizeLimit limit(4096);
        saved = MusicDataManager::SaveSong(song, true);
    }
    EXPECT_FALSE(saved);
    EXPECT_EQ(TempFolder::Read(RecordPath("x.mp3.json")), before);
    // Listing includes names that start with a dot, so a count of one also rules out a leftover
    // temporary.
    EXPECT_EQ(FileSystem::ListFiles(MusicDataManager::SONGS_FOLDER()).size(), 1u);
    EXPECT_EQ(Log::Count("x.mp3.json"), 1);
}

TEST_F(MusicDataManagerTest, SaveFailsCleanlyWhereNoRecordCanBeWritten) {
    const MusicData song = Song("x.mp3");
    // A folder stands at the record's path.
    std::filesystem::create_directories(RecordPath("x.mp3.json") + "/inside");
    EXPECT_FALSE(MusicDataManager::SaveSong(song, true));
    // The folder has something in it, so a save that cleared the path to make room would be caught
    // here.
    EXPECT_TRUE(FileSystem::IsDirectory(RecordPath("x.mp3.json") + "/inside"));

    // The data folder is a regular file, so the song folder cannot exist.
    DataFolder::Set(data.Write("not-a-folder", "keep"));
    EXPECT_FALSE(MusicDataManager::SaveSong(song, true));
    EXPECT_TRUE(MusicDataManager::LoadSongs().empty());
    EXPECT_EQ(TempFolder::Read(data.Path() + "not-a-folder"), "keep");

    // No file name to store it under.
    MusicData nameless;
    nameless.song_path = "/music/";
    EXPECT_FALSE(MusicDataManager::SaveSong(nameless, true));
}

// Root ignores folder permissions, so this case only means something for other users.
TEST_F(MusicDataManagerTest, ReadOnlyFolderFailsTheSaveAndKeepsTheOldRecord) {
    if (geteuid() == 0) GTEST_SKIP() << "root may write into read-only folders";
    MusicData song = Song("x.mp3", 100);
    ASSERT_TRUE(MusicDataManager::SaveSong(song, true));
    const std::string before = TempFolder::Read(RecordPath("x.mp3.json"));
    // 0500 lets the owner list and enter the folder but not create or rename anything in it. The
    // record's own mode is unchanged, so it can still be read.
    chmod(MusicDataManager::SONGS_FOLDER().c_str(), 0500);
    song.song_score = 200;
    EXPECT_FALSE(MusicDataManager::SaveSong(song, true));
    // Restored before the test ends, because files in a folder without write permission can't be
    // deleted. The check above is an EXPECT so that a failure still reaches this line.
    chmod(MusicDataManager::SONGS_FOLDER().c_str(), 0700);
    EXPECT_EQ(TempFolder::Read(RecordPath("x.mp3.json")), before);
}

TEST_F(MusicDataManagerTest, DeeplyNestedRecordIsSkippedWithOneLineAndTheOthersLoad) {
    const MusicData good = Song("good.mp3");
    ASSERT_TRUE(MusicDataManager::SaveSong(good, true));
    // About 20 KB, small enough to pass the size limit, so the nesting limit has to be what stops
    // it. The next file is the reverse: flat, but over 10 MB.
    data.Write("Songs/deep.mp3.json", "{\"a\":" + std::string(10'000, '[') + std::string(10'000, ']') + ",\"b\":0}");
    data.Write("Songs/huge.mp3.json", "{\"a\":\"" + std::string(10 * 1024 * 1024, 'x') + "\"}");
    Log::Clear();
    EXPECT_EQ(LoadedPaths(), std::vector<std::string>{good.song_path});
    EXPECT_EQ(Log::Lines().size(), 2u);
    EXPECT_EQ(Log::Count("deep.mp3.json: nested deeper"), 1);
    EXPECT_EQ(Log::Count("huge.mp3.json: larger than"), 1);
}

// Whatever made a record unreadable, a save of its song keeps it, byte for byte, under a name
// that says why, and the new record takes the name.
TEST_F(MusicDataManagerTest, UnreadableRecordIsKeptAsideBeforeANewOneTakesItsName) {
    const struct {
        const char* name;
        std::string text;
    } cases[] = {
        {"broken JSON", "{\"song_path\":\"/m/x.mp3\",\"song_score\":98"},
        {"wrong-typed score", "{\"song_path\":\"/m/x.mp3\",\"song_score\":\"9800\",\"favorite\":true}"},
        {"deeply nested", "{\"a\":" + std::string(10'000, '[') + std::string(10'000, ']') + ",\"song_score\":9800}"},
        {"empty file", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new folder per case, so that records kept aside in one case don't add to the counts of
        // the next.
        TempFolder folder;
        DataFolder::Set(folder.Path());
        folder.Write("Songs/x.mp3.json", c.text);
        Log::Clear();
        const MusicData song = Song("x.mp3", 100);
        ASSERT_TRUE(MusicDataManager::SaveSong(song, true));

        const std::vector<std::string> names = SortedNames(MusicDataManager::SONGS_FOLDER());
        ASSERT_EQ(names.size(), 2u);
        EXPECT_EQ(names[0], "x.mp3.json");
        EXPECT_EQ(TempFolder::Read(RecordPath("x.mp3.json")), song.ToJson().value());
        // `rfind` with position 0 can match only at the start, which makes this a prefix test; the
        // rest of the name is left open.
        EXPECT_EQ(names[1].rfind("x.mp3.json.unreadable-20", 0), 0u) << names[1];
        EXPECT_EQ(TempFolder::Read(RecordPath(names[1])), c.text);
        ASSERT_EQ(Log::Lines().size(), 1u);
        EXPECT_NE(Log::Lines()[0].find(names[1]), std::string::npos) << Log::Lines()[0];

        // A second unreadable record in the same second keeps apart from the first.
        folder.Write("Songs/x.mp3.json", c.text);
        ASSERT_TRUE(MusicDataManager::SaveSong(song, true));
        // The live record and two kept aside. Had both been given the same name, the second would
        // have replaced the first and left two files.
        EXPECT_EQ(SortedNames(MusicDataManager::SONGS_FOLDER()).size(), 3u);
    }
}

// Root reads mode-000 files, so the record reads fine and is replaced; the new file must still
// be readable by its owner, whoever that is.
TEST_F(MusicDataManagerTest, NewRecordNeverTakesOverAModeThatLocksItsOwnerOut) {
    MusicData song = Song("x.mp3", 100);
    ASSERT_TRUE(MusicDataManager::SaveSong(song, true));
    // Group and others may read, the owner may not. An ordinary user's open is refused, so the
    // save keeps the old file aside instead of replacing it; the mode expected below, 0644, is the
    // same either way.
    chmod(RecordPath("x.mp3.json").c_str(), 0044);
    song.song_score = 200;
    ASSERT_TRUE(MusicDataManager::SaveSong(song, true));
    struct stat st {};
    ASSERT_EQ(stat(RecordPath("x.mp3.json").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0644u);
    EXPECT_EQ(MusicDataManager::ReadSong(song).value().song_score, 200);
}

TEST_F(MusicDataManagerTest, LeftoverTemporariesOfCutShortSavesAreRemovedAtLoad) {
    const MusicData good = Song("good.mp3");
    ASSERT_TRUE(MusicDataManager::SaveSong(good, true));
    // Six characters follow the prefix here and in the next name, but seven in `.tmp-notours`.
    // Matching on the prefix alone would delete that one too.
    data.Write("Songs/.tmp-a1B2c3", "{\"song_path\":");
    data.Write("Songs/.tmp-Zz9Yy8", "");
    data.Write("Songs/.tmp-notours", "keep");  // not a name a save makes
    data.Write("Songs/.hidden", "keep");
    Log::Clear();
    EXPECT_EQ(LoadedPaths(), std::vector<std::string>{good.song_path});
    EXPECT_EQ(SortedNames(MusicDataManager::SONGS_FOLDER()),
              (std::vector<std::string>{".hidden", ".tmp-notours", "good.mp3.json"}));
    EXPECT_EQ(Log::Count("Removed 2 leftover temporary"), 1);
}

TEST_F(MusicDataManagerTest, ReadSongReadsWhatIsOnDiskNow) {
    MusicData song = Song("x.mp3", 100);
    EXPECT_FALSE(MusicDataManager::ReadSong(song).has_value());
    ASSERT_TRUE(MusicDataManager::SaveSong(song, true));
    MusicData other = Song("elsewhere/x.mp3", 300);  // same file name, a record of its own
    ASSERT_TRUE(MusicDataManager::SaveSong(other, true));
    song.song_score = 200;  // changed in memory only
    EXPECT_EQ(MusicDataManager::ReadSong(song).value().song_score, 100);
    EXPECT_EQ(MusicDataManager::ReadSong(other).value().song_score, 300);
    data.Write("Songs/x.mp3.json", "{");
    EXPECT_FALSE(MusicDataManager::ReadSong(song).has_value());
}
