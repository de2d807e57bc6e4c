// MusicDataManager against real files in a fresh data folder per test: file names, overwrite
// rules, what loading skips, and saves that fail without harming the old record.
// Audio files are stand-ins: the store only checks that they exist.
#include "library/MusicDataManager.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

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

// Each test gets two temporary folders: data, where MusicDataManager keeps its JSON records, and
// music, where Song puts the audio files those records point to. SetUp aims the process-wide
// DataFolder at the first, and the static SaveSong, LoadSongs and RemoveSong then work below it.
// Results are judged from the disk and the log as well as from return values, since the rules
// concern what stays in a file after a refused or failed save. A record's name is the song's file
// name plus ".json", without its folder.
class MusicDataManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        DataFolder::Set(data.Path());
        Log::Clear();
    }

    // A song whose audio file exists under the test's music folder.
    MusicData Song(const std::string& relativePath, int score = -1) {
        MusicData song;
        // Write returns the full path of the new file. Because that file exists, LoadSongs will
        // keep the record; tests that want it skipped delete the file or use an invented path.
        song.song_path = music.Write(relativePath, "ID3");
        song.song_score = score;
        // A fixed value and not the current time, so equal calls give equal JSON.
        song.song_added = 638396640000000001;
        return song;
    }

    // fileName is the complete name of the record, ".json" included.
    std::string RecordPath(const std::string& fileName) {
        return MusicDataManager::SONGS_FOLDER() + fileName;
    }

    // Calls LoadSongs afresh each time, so it shows the folder as it is now. Broken records are
    // logged again on each call.
    std::vector<std::string> LoadedPaths() {
        std::vector<std::string> paths;
        for (const auto& song : MusicDataManager::LoadSongs()) paths.push_back(song->song_path);
        return paths;
    }

    TempFolder data;
    TempFolder music;
};

}  // namespace

// The folder is worked out on each call. A path remembered from the first call would still point
// into data after the switch to other.
TEST_F(MusicDataManagerTest, SongsFolderFollowsTheDataFolder) {
    EXPECT_EQ(MusicDataManager::SONGS_FOLDER(), data.Path() + "Songs/");
    TempFolder other;
    DataFolder::Set(other.Path());
    EXPECT_EQ(MusicDataManager::SONGS_FOLDER(), other.Path() + "Songs/");
}

TEST_F(MusicDataManagerTest, RecordIsStoredUnderTheSongFileNameAndLoadsBack) {
    MusicData song;
    song.song_path = "/a/Intro.mp3";
    // Saving does not ask whether the audio file exists, so this record is written; only loading
    // leaves it out.
    ASSERT_TRUE(MusicDataManager::SaveSong(song, true));  // also creates the missing folder
    EXPECT_EQ(TempFolder::Read(RecordPath("Intro.mp3.json")), song.ToJson().value());
    // One file in the folder also means that the save left no temporary file beside the record.
    EXPECT_EQ(FileSystem::ListFiles(MusicDataManager::SONGS_FOLDER()).size(), 1u);

    const MusicData present = Song("album/Outro.mp3", 900);
    ASSERT_TRUE(MusicDataManager::SaveSong(present, true));
    const auto loaded = MusicDataManager::LoadSongs();
    ASSERT_EQ(loaded.size(), 1u);  // /a/Intro.mp3 does not exist
    // Comparing the JSON covers all the fields that are stored, without naming them here.
    EXPECT_EQ(loaded[0]->ToJson(), present.ToJson());
}

TEST_F(MusicDataManagerTest, OverrideFalseLeavesAnExistingFileByteForByte) {
    const std::string path = RecordPath("x.mp3.json");
    // The spacing and the final newline are unlike what ToJson writes, so even a rewrite with the
    // same content would change the bytes.
    data.Write("Songs/x.mp3.json", "{\"song_path\": \"hand written\" }\n");
    const MusicData song = Song("x.mp3", 100);
    EXPECT_FALSE(MusicDataManager::SaveSong(song, false));
    EXPECT_EQ(TempFolder::Read(path), "{\"song_path\": \"hand written\" }\n");
    EXPECT_TRUE(MusicDataManager::SaveSong(song, true));
    EXPECT_EQ(TempFolder::Read(path), song.ToJson().value());
}

TEST_F(MusicDataManagerTest, SongsWithTheSameFileNameShareOneRecord) {
    // Both songs map to x.mp3.json although their folders differ, so the second save replaces the
    // first record.
    const MusicData first = Song("a/x.mp3", 1);
    const MusicData second = Song("b/x.mp3", 2);
    ASSERT_TRUE(MusicDataManager::SaveSong(first, true));
    ASSERT_TRUE(MusicDataManager::SaveSong(second, true));
    EXPECT_EQ(LoadedPaths(), std::vector<std::string>{second.song_path});
    // Removal goes by file name only: asking for first deletes the record that now holds second,
    // and the later request for second finds nothing and returns false.
    EXPECT_TRUE(MusicDataManager::RemoveSong(first));
    EXPECT_FALSE(FileSystem::Exists(RecordPath("x.mp3.json")));
    EXPECT_FALSE(MusicDataManager::RemoveSong(second));
}

TEST_F(MusicDataManagerTest, RemoveSongDeletesOnlyTheWholeNameMatch) {
    const MusicData song = Song("x.mp3");
    data.Write("Songs/x.mp3.json.bak", "keep");
    // Differs from the real record only in the case of one letter, so this test needs a file
    // system that tells the two apart.
    data.Write("Songs/X.mp3.json", "keep");
    // Nothing has been saved yet, so a true here would mean that one of the two similar names had
    // been taken for the record.
    EXPECT_FALSE(MusicDataManager::RemoveSong(song));
    ASSERT_TRUE(MusicDataManager::SaveSong(song, true));
    EXPECT_TRUE(MusicDataManager::RemoveSong(song));
    EXPECT_EQ(FileSystem::ListFiles(MusicDataManager::SONGS_FOLDER()).size(), 2u);
}

TEST_F(MusicDataManagerTest, LoadingIgnoresOtherExtensionsAndSkipsBrokenFilesWithOneLine) {
    const MusicData good = Song("good.mp3");
    ASSERT_TRUE(MusicDataManager::SaveSong(good, true));
    const std::string record = good.ToJson().value();
    // This file and the next two hold a valid record. If one were read by mistake, its path would
    // appear a second time in the list.
    data.Write("Songs/upper.JSON", record);
    data.Write("Songs/notes.txt", record);
    data.Write("Songs/good.json.bak", record);
    data.Write("Songs/broken.mp3.json", "{\"song_path\":");
    data.Write("Songs/empty.mp3.json", "");
    // Well-formed JSON with text where a number belongs, so the type check has to reject it and
    // not the parser.
    data.Write("Songs/typed.mp3.json", "{\"song_score\":\"lots\"}");
    // A directory with a matching ending must be neither loaded nor reported; the count of three
    // log lines covers only the three broken files.
    std::filesystem::create_directory(RecordPath("folder.json"));

    EXPECT_EQ(LoadedPaths(), std::vector<std::string>{good.song_path});
    EXPECT_EQ(Log::Lines().size(), 3u);
    for (const char* name : {"broken.mp3.json", "empty.mp3.json", "typed.mp3.json"}) {
        EXPECT_EQ(Log::Count(name), 1) << name;
    }
}

TEST_F(MusicDataManagerTest, RecordOfAMissingAudioFileStaysOnDiskAndReturnsWithIt) {
    const MusicData song = Song("gone.mp3");
    ASSERT_TRUE(MusicDataManager::SaveSong(song, true));
    // The record is untouched here. LoadSongs checks for the audio file each time, so a song on a
    // drive that is unplugged comes back with its score once the file does.
    std::filesystem::remove(song.song_path);
    EXPECT_TRUE(LoadedPaths().empty());
    EXPECT_TRUE(FileSystem::Exists(RecordPath("gone.mp3.json")));
    music.Write("gone.mp3", "ID3");
    EXPECT_EQ(LoadedPaths(), std::vector<std::string>{song.song_path});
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
    // 64 KiB of text makes the new record far larger than the 4096-byte limit set below, so the
    // write begins and cannot finish.
    song.cover = std::string(64 * 1024, 'c');
    // Starts as true, so the check below can only pass if SaveSong itself returned false.
    bool saved = true;
    {
        // The limit ends with this block, before the checks read files and the log.
        FileSizeLimit limit(4096);
        saved = MusicDataManager::SaveSong(song, true);
    }
    EXPECT_FALSE(saved);
    EXPECT_EQ(TempFolder::Read(RecordPath("x.mp3.json")), before);
    // The unfinished new version must not be left beside the old record.
    EXPECT_EQ(FileSystem::ListFiles(MusicDataManager::SONGS_FOLDER()).size(), 1u);
    EXPECT_EQ(Log::Count("x.mp3.json"), 1);
}

TEST_F(MusicDataManagerTest, SaveFailsCleanlyWhereNoRecordCanBeWritten) {
    const MusicData song = Song("x.mp3");
    // A folder stands at the record's path.
    std::filesystem::create_directories(RecordPath("x.mp3.json") + "/inside");
    // The record's path is taken by a directory that is not empty, which a plain delete cannot
    // clear away. The save has to give up and leave it as it is.
    EXPECT_FALSE(MusicDataManager::SaveSong(song, true));
    EXPECT_TRUE(FileSystem::IsDirectory(RecordPath("x.mp3.json") + "/inside"));

    // The data folder is a regular file, so the song folder cannot exist.
    DataFolder::Set(data.Write("not-a-folder", "keep"));
    // The song folder would lie below a regular file, so it cannot be created. Saving returns
    // false and loading returns an empty list, and the file keeps its content.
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
    // Read and search permission only: the old record can still be opened, but no file can be
    // created, renamed or deleted in the folder.
    chmod(MusicDataManager::SONGS_FOLDER().c_str(), 0500);
    song.song_score = 200;
    // EXPECT and not ASSERT, so the line that restores the permissions runs even when this check
    // fails; without them the temporary folder's files could not be deleted.
    EXPECT_FALSE(MusicDataManager::SaveSong(song, true));
    chmod(MusicDataManager::SONGS_FOLDER().c_str(), 0700);
    EXPECT_EQ(TempFolder::Read(RecordPath("x.mp3.json")), before);
}
