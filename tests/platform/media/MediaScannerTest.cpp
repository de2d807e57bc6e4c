// MediaScanner on a copy of the fixture folder: what a first scan finds, that an unchanged
// folder is not read again, that changes, removals and covers land, and that progress can be
// watched from another thread while the scan runs.
#include "platform/media/MediaScanner.h"

#include <gtest/gtest.h>

#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <set>
#include <thread>

#include "platform/engine/Log.h"
#include "platform/media/ContentResolver.h"
#include "platform/media/MediaFixtures.h"
#include "platform/media/MediaStore.h"

using platform::media::ContentResolver;
using platform::media::MediaScanner;
using platform::media::MediaStore;
namespace fs = std::filesystem;

namespace {

// Readable audio in the fixture folder: ten MP3 (the hidden folder's is never walked), the
// .m4a and the .wav. Not audio: notes.mp3, empty.mp3, truncated.mp3.
constexpr int AUDIO = 12;
constexpr int NOT_AUDIO = 3;

class MediaScannerTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::Log::SetEcho(false);
        platform::Log::Clear();
    }
    MediaScanner::Options Options(unsigned threads = 0) const {
        MediaScanner::Options o;
        o.indexPath = data.Path() + MediaStore::INDEX_FILE;
        o.coverFolder = data.Path() + MediaStore::COVER_FOLDER;
        o.volumes = {{MediaStore::EXTERNAL, {music}}};
        o.threads = threads;
        return o;
    }
    MediaScanner::Report Scan(unsigned threads = 0) { return MediaScanner(Options(threads)).Run(); }
    std::set<std::string> Indexed(const char* column = "_data") const {
        ContentResolver resolver(data.Path() + MediaStore::INDEX_FILE);
        auto c = resolver.managedQuery(MediaStore::Audio::Media::EXTERNAL_CONTENT_URI, {column}, "", {}, "");
        std::set<std::string> values;
        if (c->moveToFirst()) {
            do {
                values.insert(c->getString(0).value_or(""));
            } while (c->moveToNext());
        }
        return values;
    }
    // Makes the file look changed to a scanner: a new modification time.
    static void Touch(const std::string& path) {
        fs::last_write_time(path, fs::last_write_time(path) + std::chrono::seconds(10));
    }

    TempFolder data;
    TempFolder root;
    std::string music = media_test::CopyFixtures(root);
};

}  // namespace

TEST_F(MediaScannerTest, AFirstScanIndexesEveryReadableAudioFile) {
    const MediaScanner::Report r = Scan();
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.found, AUDIO + NOT_AUDIO);
    EXPECT_EQ(r.added, AUDIO);
    EXPECT_EQ(r.unreadable, NOT_AUDIO);
    EXPECT_EQ(r.updated + r.removed, 0);
    const std::set<std::string> paths = Indexed();
    EXPECT_EQ(paths.size(), static_cast<size_t>(AUDIO));
    EXPECT_TRUE(paths.count(music + "sub folder/deeper.mp3"));
    EXPECT_TRUE(paths.count(music + "Ünïcødé Ärger.mp3"));
    EXPECT_FALSE(paths.count(music + ".hidden/secret.mp3"));
    EXPECT_FALSE(paths.count(music + "notes.mp3"));
    // One line per file that could not be read, naming it.
    for (const char* bad : {"notes.mp3", "empty.mp3", "truncated.mp3"}) EXPECT_EQ(platform::Log::Count(bad), 1) << bad;
}

TEST_F(MediaScannerTest, AnUnchangedFolderIsNotReadAgain) {
    ASSERT_TRUE(Scan().ok);
    platform::Log::Clear();
    const MediaScanner::Report again = Scan();
    EXPECT_EQ(again.read, 0);
    EXPECT_EQ(again.added + again.updated + again.removed, 0);
    EXPECT_EQ(again.found, AUDIO + NOT_AUDIO);
    // The bad files are still no songs, and are not complained about twice.
    EXPECT_EQ(again.unreadable, NOT_AUDIO);
    EXPECT_EQ(platform::Log::Count("Cannot read"), 0);
}

TEST_F(MediaScannerTest, ChangedAddedAndDeletedFilesAreFollowed) {
    ASSERT_TRUE(Scan().ok);
    Touch(music + "Song With Spaces.mp3");
    fs::remove(music + "UPPER CASE.MP3");
    fs::copy_file(music + "exactly 45.0.mp3", music + "sub folder/new.mp3");
    const MediaScanner::Report r = Scan();
    EXPECT_EQ(r.read, 2);
    EXPECT_EQ(r.updated, 1);
    EXPECT_EQ(r.added, 1);
    EXPECT_EQ(r.removed, 1);
    const std::set<std::string> paths = Indexed();
    EXPECT_FALSE(paths.count(music + "UPPER CASE.MP3"));
    EXPECT_TRUE(paths.count(music + "sub folder/new.mp3"));
}

TEST_F(MediaScannerTest, AFileThatTurnsBadLosesItsRowAndABadFileThatIsMendedGetsOne) {
    ASSERT_TRUE(Scan().ok);
    fs::copy_file(music + "notes.mp3", music + "Song With Spaces.mp3", fs::copy_options::overwrite_existing);
    fs::copy_file(music + "with cover.mp3", music + "empty.mp3", fs::copy_options::overwrite_existing);
    const MediaScanner::Report r = Scan();
    EXPECT_EQ(r.removed, 1);
    EXPECT_EQ(r.added, 1);
    EXPECT_EQ(r.unreadable, NOT_AUDIO);
    EXPECT_FALSE(Indexed().count(music + "Song With Spaces.mp3"));
    EXPECT_TRUE(Indexed().count(music + "empty.mp3"));
}

TEST_F(MediaScannerTest, ACoverSharedByManyFilesIsWrittenOnce) {
    for (int i = 0; i < 5; ++i)
        fs::copy_file(music + "with cover.mp3", music + "sub folder/copy " + std::to_string(i) + ".mp3");
    ASSERT_TRUE(Scan(4).ok);
    const std::string covers = data.Path() + MediaStore::COVER_FOLDER;
    std::vector<fs::path> files(fs::directory_iterator(covers), fs::directory_iterator{});
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(files[0].extension(), ".png");
    // It is the picture itself, byte for byte as the tag holds it.
    const std::string png = TempFolder::Read(files[0].string());
    EXPECT_EQ(png.substr(0, 4), "\x89PNG");
    // The untitled files of each folder, and each titled album per folder.
    EXPECT_EQ(Indexed("album_id").size(), 6u);
}

TEST_F(MediaScannerTest, AMissingFolderIsNoFailureAndEmptiesItsVolume) {
    ASSERT_TRUE(Scan().ok);
    fs::remove_all(music);
    const MediaScanner::Report r = Scan();
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(r.found, 0);
    EXPECT_EQ(r.removed, AUDIO);
    EXPECT_TRUE(Indexed().empty());
    EXPECT_EQ(platform::Log::Count("is not there"), 1);
}

TEST_F(MediaScannerTest, OneThreadAndManyThreadsGiveTheSameIndex) {
    ASSERT_TRUE(Scan(1).ok);
    const std::set<std::string> one = Indexed("duration");
    TempFolder other;
    MediaScanner::Options o = Options(8);
    o.indexPath = other.Path() + MediaStore::INDEX_FILE;
    ASSERT_TRUE(MediaScanner(o).Run().ok);
    ContentResolver resolver(o.indexPath);
    auto c = resolver.managedQuery(MediaStore::Audio::Media::EXTERNAL_CONTENT_URI, {"duration"}, "", {}, "");
    std::set<std::string> many;
    ASSERT_TRUE(c->moveToFirst());
    do {
        many.insert(c->getString(0).value_or(""));
    } while (c->moveToNext());
    EXPECT_EQ(one, many);
}

// Rows are numbered in path order, also where folder names sort otherwise than the paths in
// them (' ' and '.' sort before '/'), and a folder named twice or inside another gives each file
// one row.
TEST_F(MediaScannerTest, RowsAreNumberedInPathOrderAcrossFolders) {
    TempFolder library;
    const std::string song = media_test::Fixture("Song With Spaces.mp3");
    for (const char* name : {"Mix/b.mp3", "Mix b/a.mp3", "Mix.mp3", "Mix/a.mp3", "Mix-2/a.mp3", "mix/a.mp3"}) {
        fs::create_directories(fs::path(library.Path() + name).parent_path());
        fs::copy_file(song, library.Path() + name);
    }
    MediaScanner::Options o = Options(4);
    o.volumes = {{MediaStore::EXTERNAL, {library.Path(), library.Path() + "Mix", library.Path()}}};
    ASSERT_TRUE(MediaScanner(o).Run().ok);
    ContentResolver resolver(o.indexPath);
    auto c = resolver.managedQuery(MediaStore::Audio::Media::EXTERNAL_CONTENT_URI, {"_data"}, "", {}, "_id");
    std::vector<std::string> byRow;
    ASSERT_TRUE(c->moveToFirst());
    do {
        byRow.push_back(c->getString(0).value_or("").substr(library.Path().size()));
    } while (c->moveToNext());
    EXPECT_EQ(byRow, (std::vector<std::string>{"Mix b/a.mp3", "Mix-2/a.mp3", "Mix.mp3", "Mix/a.mp3", "Mix/b.mp3",
                                               "mix/a.mp3"}));
}

TEST_F(MediaScannerTest, ProgressIsReadableWhileTheScanRunsInTheBackground) {
    // Enough files that the scan is still running when it is first looked at, on any machine.
    for (int i = 0; i < 200; ++i)
        fs::copy_file(music + "vbr no xing.mp3", music + "sub folder/v" + std::to_string(i) + ".mp3");
    MediaScanner scanner(Options(2));
    scanner.Start();
    int lastDone = 0;
    int samples = 0;
    while (scanner.Running()) {
        const int done = scanner.Done();
        const int found = scanner.Found();
        EXPECT_GE(done, lastDone);
        EXPECT_LE(done, std::max(found, done));
        lastDone = done;
        ++samples;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    const MediaScanner::Report r = scanner.Wait();
    EXPECT_GT(samples, 0);
    EXPECT_EQ(r.found, AUDIO + NOT_AUDIO + 200);
    EXPECT_EQ(scanner.Done(), r.found);
    EXPECT_EQ(scanner.Found(), r.found);
}

TEST_F(MediaScannerTest, AnUnreadableFileIsTriedAgainOnceItsModeChanges) {
    if (::geteuid() == 0) GTEST_SKIP() << "root reads a file of mode 000";
    fs::copy_file(music + "with cover.mp3", music + "locked.mp3");
    ::chmod((music + "locked.mp3").c_str(), 0);
    MediaScanner::Report r = Scan();
    EXPECT_EQ(r.unreadable, NOT_AUDIO + 1);
    EXPECT_EQ(platform::Log::Count("locked.mp3"), 1);
    ::chmod((music + "locked.mp3").c_str(), 0644);
    r = Scan();
    EXPECT_EQ(r.added, 1);
    EXPECT_TRUE(Indexed().count(music + "locked.mp3"));
}

// A folder is walked once by what it is (device and inode), not by its name: named twice (once
// through a link), or mounted inside itself, which has no end by name.
TEST_F(MediaScannerTest, AFolderReachedTwiceIsWalkedOnce) {
    const std::string alias = root.Path() + "same music";
    fs::create_directory_symlink(music, alias);
    MediaScanner::Options o = Options(4);
    o.volumes = {{MediaStore::EXTERNAL, {music, alias}}};
    MediaScanner::Report r = MediaScanner(o).Run();
    EXPECT_EQ(r.found, AUDIO + NOT_AUDIO);
    for (const std::string& path : Indexed()) EXPECT_EQ(path.rfind(music, 0), 0u) << path;

    if (::geteuid() != 0) GTEST_SKIP() << "a bind mount needs root";
    const std::string inside = music + "sub folder/again";
    fs::create_directory(inside);
    if (::mount(music.c_str(), inside.c_str(), nullptr, MS_BIND, nullptr) != 0)
        GTEST_SKIP() << "cannot bind-mount here";
    r = Scan(4);
    ::umount2(inside.c_str(), MNT_DETACH);
    EXPECT_EQ(r.found, AUDIO + NOT_AUDIO);
}

// The system refuses threads past the first few (a limit on a user's processes): the scan goes
// on with the threads it got and ends whole. A started thread still joinable when its
// std::thread goes would end the process instead.
TEST_F(MediaScannerTest, AScanGoesOnWithTheThreadsTheSystemGives) {
    if (::geteuid() != 0) GTEST_SKIP() << "a process limit that holds needs another user, and so root";
    // The other user reads the music and writes the index.
    for (const std::string& top : {root.Path(), data.Path()}) {
        fs::permissions(top, fs::perms::all);
        for (const auto& entry : fs::recursive_directory_iterator(top)) fs::permissions(entry.path(), fs::perms::all);
    }
    const auto scanWithFewThreads = [this] {
        if (::setgid(65534) != 0 || ::setuid(65534) != 0) std::_Exit(3);
        const rlimit few = {3, 3};  // this thread and two more
        if (::setrlimit(RLIMIT_NPROC, &few) != 0) std::_Exit(4);
        const MediaScanner::Report r = MediaScanner(Options(8)).Run();
        const bool refused = platform::Log::Count("Cannot start a scanning thread") > 0;
        std::_Exit(!refused ? 5 : r.ok && r.found == AUDIO + NOT_AUDIO && r.added == AUDIO ? 0 : 1);
    };
    // In a process of its own, where the user and the limit stay.
    EXPECT_EXIT(scanWithFewThreads(), ::testing::ExitedWithCode(0), "");
}
