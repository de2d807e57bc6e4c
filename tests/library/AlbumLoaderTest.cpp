// AlbumLoader over a real index file in a throwaway data folder: which rows are songs, their
// order and values, the one mend (a bad duration skips its row only), and album art lookups.
#include "library/AlbumLoader.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

#include "platform/engine/Log.h"
#include "platform/media/MediaIndex.h"
#include "platform/media/MediaStore.h"
#include "platform/storage/DataFolder.h"
#include "platform/storage/TempFolder.h"

using platform::media::MediaIndex;
using platform::media::MediaStore;
using spectrail::AlbumData;
using spectrail::AlbumLoader;

namespace {

// Album, artist and cover default to empty, so a plain Row("/m/a.mp3", 60000) is a path with a
// length in milliseconds. No title is set here; a test that needs one writes it on the returned
// File before adding it.
MediaIndex::File Row(const std::string& path, int64_t ms, const std::string& album = "", const std::string& artist = "",
                     const std::string& cover = "") {
    MediaIndex::File f;
    f.path = path;
    f.durationMs = ms;
    f.album = album;
    f.artist = artist;
    f.coverPath = cover;
    return f;
}

// Keeps the order of the list, so comparing the result checks which songs came back and their
// order at once.
std::vector<std::string> Paths(const std::vector<AlbumData>& songs) {
    std::vector<std::string> paths;
    for (const AlbumData& s : songs) paths.push_back(s.Song_Path);
    return paths;
}

// The loader's functions take no folder, so the fixture points DataFolder at a folder of its own
// and writes the index there; each test starts from an empty one.
class AlbumLoaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::Log::SetEcho(false);
        // Several tests count log lines, and lines left by an earlier test would add to their
        // counts.
        platform::Log::Clear();
        platform::storage::DataFolder::Set(data.Path());
        std::string error;
        // A fatal failure in SetUp keeps the test body from running, so no test works on an index
        // that did not open.
        ASSERT_TRUE(index.OpenForWriting(data.Path() + MediaStore::INDEX_FILE, error)) << error;
    }
    // Writes all rows of one volume in a single transaction. The order given here is the order the
    // tests expect back within that volume.
    void Add(const std::string& volume, std::vector<MediaIndex::File> rows) {
        MediaIndex::Transaction write(index, volume);
        for (const MediaIndex::File& row : rows) write.Upsert(row);
        write.Commit();
    }
    // What another writer may leave in an index: a duration that is no number, or none.
    void SetDuration(const std::string& path, const char* value) {
        // MediaIndex::File holds the duration as an integer, which cannot carry text or NULL, so
        // this goes past MediaIndex with a connection of its own. The row must have been committed
        // by Add first.
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open((data.Path() + MediaStore::INDEX_FILE).c_str(), &db), SQLITE_OK);
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(db, "UPDATE audio SET duration = ? WHERE _data = ?", -1, &stmt, nullptr);
        if (value) {
            sqlite3_bind_text(stmt, 1, value, -1, SQLITE_TRANSIENT);
        } else {
            sqlite3_bind_null(stmt, 1);
        }
        sqlite3_bind_text(stmt, 2, path.c_str(), -1, SQLITE_TRANSIENT);
        // SQLite also answers SQLITE_DONE when an UPDATE matches no row, so the path has to be
        // spelled exactly as it was added.
        EXPECT_EQ(sqlite3_step(stmt), SQLITE_DONE);
        // The statement goes first: sqlite3_close refuses to close a connection that still has
        // unfinalized statements.
        sqlite3_finalize(stmt);
        sqlite3_close(db);
    }

    // Declared before the index and so destroyed after it: the index lets go of its file before
    // the folder goes.
    TempFolder data;
    MediaIndex index;
};

}  // namespace

TEST_F(AlbumLoaderTest, OnlyMp3FilesLongerThan45SecondsAreSongs) {
    // The extension counts in either case and only at the very end: "dotted.mp3.bak" is out, and
    // the dot in "v1.0/track" belongs to a folder. The length limit is strict, so 45000 ms is out
    // and 45001 ms is in.
    Add(MediaStore::EXTERNAL,
        {Row("/m/a.mp3", 60000), Row("/m/Loud.MP3", 60000), Row("/m/c.m4a", 60000), Row("/m/d.wav", 60000),
         Row("/m/e.ogg", 60000), Row("/m/no extension", 60000), Row("/m/dotted.mp3.bak", 60000),
         Row("/m/v1.0/track", 60000), Row("/m/exactly.mp3", 45000), Row("/m/over.mp3", 45001)});
    EXPECT_EQ(Paths(AlbumLoader::getAllMusic()), (std::vector<std::string>{"/m/a.mp3", "/m/Loud.MP3", "/m/over.mp3"}));
}

TEST_F(AlbumLoaderTest, ValuesComeFromTheirColumns) {
    // Durations are stored in milliseconds and handed out in seconds: 215399 becomes 215.399.
    Add(MediaStore::EXTERNAL, {Row("/m/a.mp3", 215399, "Hits", "Band", "/c/x.png"), Row("/m/b.mp3", 45001)});
    const std::vector<AlbumData> songs = AlbumLoader::getAllMusic();
    ASSERT_EQ(songs.size(), 2u);
    EXPECT_FLOAT_EQ(songs[0].Duration, 215.399f);
    EXPECT_EQ(songs[0].Album, "Hits");
    EXPECT_EQ(songs[0].Artis, "Band");
    // The index gives out the id, so the test asks only that there is one; getAlbumArt takes it as
    // its key.
    EXPECT_FALSE(songs[0].Album_ID.empty());
    // Art is looked up separately, when a song is added.
    EXPECT_EQ(songs[0].Album_Art, "");
    EXPECT_FLOAT_EQ(songs[1].Duration, 45.001f);
    // A missing album or artist arrives as an empty string, not as a placeholder text.
    EXPECT_EQ(songs[1].Album, "");
    EXPECT_EQ(songs[1].Artis, "");
}

TEST_F(AlbumLoaderTest, ThePlayersSongsComeBeforeTheBundledOnes) {
    // The bundled song is added first, so the order expected below cannot come from the order of
    // writing. "z" before "a" shows that paths are not sorted within a volume either.
    Add(MediaStore::INTERNAL, {Row("/app/songs/b.mp3", 60000)});
    Add(MediaStore::EXTERNAL, {Row("/m/z.mp3", 60000), Row("/m/a.mp3", 60000)});
    EXPECT_EQ(Paths(AlbumLoader::getAllMusic()),
              (std::vector<std::string>{"/m/z.mp3", "/m/a.mp3", "/app/songs/b.mp3"}));
}

TEST_F(AlbumLoaderTest, ABadDurationSkipsOnlyItsOwnRow) {
    Add(MediaStore::EXTERNAL, {Row("/m/1.mp3", 60000), Row("/m/2.mp3", 60000), Row("/m/3.mp3", 60000),
                               Row("/m/4.m4a", 60000), Row("/m/5.mp3", 60000)});
    Add(MediaStore::INTERNAL, {Row("/app/songs/b.mp3", 60000)});
    SetDuration("/m/2.mp3", "a minute");
    SetDuration("/m/3.mp3", nullptr);
    SetDuration("/m/4.m4a", nullptr);  // not an MP3: skipped before its length is looked at
    EXPECT_EQ(Paths(AlbumLoader::getAllMusic()),
              (std::vector<std::string>{"/m/1.mp3", "/m/5.mp3", "/app/songs/b.mp3"}));
    // One line each for rows 2 and 3; the m4a row adds none, although its duration is NULL too.
    EXPECT_EQ(platform::Log::Count("Oh no! "), 2);
    EXPECT_EQ(platform::Log::Count("/m/2.mp3"), 1);
}

TEST_F(AlbumLoaderTest, DurationsAreReadWithAPointWhateverTheCulture) {
    // The 1 ms lengths are far below the limit, so a song can be listed only if its text duration
    // from SetDuration was read.
    Add(MediaStore::EXTERNAL, {Row("/m/a.mp3", 1), Row("/m/b.mp3", 1), Row("/m/c.mp3", 1)});
    SetDuration("/m/a.mp3", "46000.5");
    // A decimal comma makes the text no number, so this row is skipped, while the exponent form
    // 4.6e4 is read as 46000 ms and passes the limit.
    SetDuration("/m/b.mp3", "46000,5");
    SetDuration("/m/c.mp3", "4.6e4");
    const std::vector<AlbumData> songs = AlbumLoader::getAllMusic();
    EXPECT_EQ(Paths(songs), (std::vector<std::string>{"/m/a.mp3", "/m/c.mp3"}));
    EXPECT_FLOAT_EQ(songs[0].Duration, 46.0005f);
}

TEST_F(AlbumLoaderTest, NoIndexYetListsNothingAndComplainsOfNothing) {
    TempFolder empty;
    // SetUp has already made an index in the fixture's folder, so the test moves to a folder
    // without one. The next test's SetUp sets the folder again.
    platform::storage::DataFolder::Set(empty.Path());
    EXPECT_TRUE(AlbumLoader::getAllMusic().empty());
    EXPECT_EQ(AlbumLoader::getAlbumArt("1"), "");
    EXPECT_EQ(platform::Log::Count("Oh no! "), 0);
}

TEST_F(AlbumLoaderTest, ADamagedIndexEndsTheQueryWithOneLine) {
    TempFolder broken;
    // The file exists but lacks the header of an SQLite database, so reading it fails, unlike the
    // absent index above.
    broken.Write(MediaStore::INDEX_FILE, std::string(2048, 'x'));
    platform::storage::DataFolder::Set(broken.Path());
    EXPECT_TRUE(AlbumLoader::getAllMusic().empty());
    // The loader looks through two volumes, yet a failure is reported once and not again for the
    // second.
    EXPECT_EQ(platform::Log::Count("Oh no! "), 1);
}

TEST_F(AlbumLoaderTest, AlbumArtByAlbumId) {
    Add(MediaStore::EXTERNAL, {Row("/m/x/1.mp3", 60000, "Hits", "", "/c/hits.png"), Row("/m/y/1.mp3", 60000, "Plain")});
    Add(MediaStore::INTERNAL, {Row("/app/songs/b.mp3", 60000, "Bundled", "", "/c/bundled.png")});
    std::vector<AlbumData> songs = AlbumLoader::getAllMusic();
    ASSERT_EQ(songs.size(), 3u);
    EXPECT_EQ(AlbumLoader::getAlbumArt(songs[0].Album_ID), "/c/hits.png");
    // This album is in the index but has no cover, which gives the same empty answer as an unknown
    // id.
    EXPECT_EQ(AlbumLoader::getAlbumArt(songs[1].Album_ID), "");
    // Found in the second volume when the first has no such album.
    EXPECT_EQ(AlbumLoader::getAlbumArt(songs[2].Album_ID), "/c/bundled.png");
    EXPECT_EQ(AlbumLoader::getAlbumArt("987654"), "");
    EXPECT_EQ(AlbumLoader::getAlbumArt(""), "");
    // The id is treated as a value and not as a piece of SQL; otherwise this condition would match
    // every album and return some cover.
    EXPECT_EQ(AlbumLoader::getAlbumArt("1 OR 1=1"), "");
    // An album without art, an unknown id and an empty id are ordinary answers and leave no line
    // in the log.
    EXPECT_EQ(platform::Log::Count("Oh no! "), 0);
}

// Titles reach the browser's items and the song list by path, both volumes; a file without a
// title has no entry, so its file name stands in.
TEST_F(AlbumLoaderTest, TitlesAndTheirTagsComeByPath) {
    MediaIndex::File tagged = Row("/m/track07.mp3", 60000, "Night Drive", "The Band");
    tagged.title = "Midnight Lanes";
    MediaIndex::File bundled = Row("/app/songs/b.mp3", 60000);
    bundled.title = "Bundled Tune";
    Add(MediaStore::EXTERNAL, {tagged, Row("/m/untitled.mp3", 60000, "Album", "Artist")});
    Add(MediaStore::INTERNAL, {bundled});
    const auto tags = AlbumLoader::getTags();
    ASSERT_EQ(tags.size(), 2u);
    EXPECT_EQ(tags.at("/m/track07.mp3").Title, "Midnight Lanes");
    EXPECT_EQ(tags.at("/m/track07.mp3").Artis, "The Band");
    EXPECT_EQ(tags.at("/m/track07.mp3").Album, "Night Drive");
    EXPECT_EQ(tags.at("/app/songs/b.mp3").Title, "Bundled Tune");
    EXPECT_EQ(tags.count("/m/untitled.mp3"), 0u);
    const std::vector<AlbumData> songs = AlbumLoader::getAllMusic();
    ASSERT_EQ(songs.size(), 3u);
    EXPECT_EQ(songs[0].Title, "Midnight Lanes");
    EXPECT_EQ(songs[1].Title, "");
}
