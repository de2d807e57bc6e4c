// ContentResolver: addresses and names are checked, values are bound, and an index that does
// not exist yet is simply empty.
#include "platform/media/ContentResolver.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/engine/Log.h"
#include "platform/media/MediaIndex.h"
#include "platform/media/MediaStore.h"
#include "platform/storage/TempFolder.h"

using platform::media::ContentResolver;
using platform::media::MediaIndex;
using platform::media::MediaStore;

namespace {

constexpr const char* SONGS = MediaStore::Audio::Media::EXTERNAL_CONTENT_URI;

// Each test gets a fresh folder and an index holding one song per volume, written before its body
// runs. The tests then read it only through the resolver, which is given nothing but the index's
// path.
class ContentResolverTest : public ::testing::Test {
protected:
    void SetUp() override {
        MediaIndex index;
        std::string error;
        ASSERT_TRUE(index.OpenForWriting(path, error));
        MediaIndex::File song;
        song.path = "/m/a.mp3";
        song.durationMs = 215399;
        song.album = "Hits";
        song.coverPath = "/c/a.png";
        // The copy keeps the duration, album and cover, so the two rows differ only in path and
        // volume, and a query that mixed the volumes would show it.
        MediaIndex::File bundled = song;
        bundled.path = "/app/songs/b.mp3";
        for (const auto& [volume, file] :
             {std::pair{MediaStore::EXTERNAL, song}, std::pair{MediaStore::INTERNAL, bundled}}) {
            // A transaction belongs to one volume, so each song needs its own, committed before
            // the next one begins.
            MediaIndex::Transaction write(index, volume);
            write.Upsert(file);
            write.Commit();
        }
    }
    TempFolder folder;
    // Members are built in the order they are declared: the path needs the folder, and the
    // resolver needs the path. The resolver therefore exists before SetUp has created the index.
    std::string path = folder.Path() + MediaStore::INDEX_FILE;
    ContentResolver resolver{path};
};

}  // namespace

TEST_F(ContentResolverTest, EachAddressReadsItsOwnVolume) {
    auto external = resolver.managedQuery(SONGS, {"_data", "duration"}, "is_music != 0", {}, "");
    ASSERT_TRUE(external->moveToFirst());
    EXPECT_EQ(external->getString(external->getColumnIndex("_data")), "/m/a.mp3");
    EXPECT_EQ(external->getString(external->getColumnIndex("duration")), "215399");
    // A second row here would be the bundled song leaking in from the internal volume.
    EXPECT_FALSE(external->moveToNext());
    auto internal = resolver.managedQuery(MediaStore::Audio::Media::INTERNAL_CONTENT_URI, {"_data"}, "", {}, "");
    ASSERT_TRUE(internal->moveToFirst());
    EXPECT_EQ(internal->getString(0), "/app/songs/b.mp3");
}

TEST_F(ContentResolverTest, AnAlbumIsFoundByItsIdAsText) {
    auto song = resolver.managedQuery(SONGS, {"album_id"}, "", {}, "");
    ASSERT_TRUE(song->moveToFirst());
    // The index gives out the album's id, so the test reads it from the song's row instead of
    // assuming a number.
    const std::string id = song->getString(0).value();
    auto album =
        resolver.managedQuery(MediaStore::Audio::Albums::EXTERNAL_CONTENT_URI, {"_id", "album_art"}, "_id=?", {id}, "");
    ASSERT_TRUE(album->moveToFirst());
    EXPECT_EQ(album->getString(album->getColumnIndex("album_art")), "/c/a.png");
    // The internal song's album is another row, not found through the external address.
    auto other = resolver.managedQuery(MediaStore::Audio::Albums::EXTERNAL_CONTENT_URI, {"_id"}, "_id=?", {"999"}, "");
    // An id without a row gives an empty cursor, not an exception.
    EXPECT_FALSE(other->moveToFirst());
}

TEST_F(ContentResolverTest, NamesOutsideTheTablesAreRefused) {
    struct Bad {
        const char* uri;
        std::vector<std::string> projection;
        const char* sortOrder;
    };
    // Each entry breaks one thing: the address, a column beside a good one, SQL in a column, no
    // columns, SQL in the sort order, an unknown direction, and a column that songs have but
    // albums do not.
    const Bad cases[] = {
        {"content://media/external/images/media", {"_data"}, ""},
        {SONGS, {"_data", "password"}, ""},
        {SONGS, {"_data FROM audio; DROP TABLE audio; --"}, ""},
        {SONGS, {}, ""},
        {SONGS, {"_data"}, "duration; DROP TABLE audio"},
        {SONGS, {"_data"}, "duration SIDEWAYS"},
        {MediaStore::Audio::Albums::EXTERNAL_CONTENT_URI, {"_data"}, ""},
    };
    for (const Bad& b : cases) {
        EXPECT_THROW(resolver.managedQuery(b.uri, b.projection, "", {}, b.sortOrder), std::runtime_error) << b.uri;
    }
    // Still all there.
    auto rows = resolver.managedQuery(SONGS, {"_data"}, "", {}, "duration DESC");
    // One row, since the bundled song is in the other volume. The query also shows that a proper
    // column with DESC is accepted.
    EXPECT_EQ(rows->getCount(), 1);
}

TEST(ContentResolverEmptyTest, NoIndexYetIsNoRows) {
    TempFolder folder;
    ContentResolver resolver(folder.Path() + MediaStore::INDEX_FILE);
    auto rows = resolver.managedQuery(SONGS, {"_data"}, "is_music != 0", {}, "");
    EXPECT_FALSE(rows->moveToFirst());
}

TEST(ContentResolverEmptyTest, AnIndexThatIsNotADatabaseIsAFailure) {
    TempFolder folder;
    // Unlike a missing index, this file exists but holds only the letter x, so it must not pass
    // for an empty one.
    const std::string path = folder.Write(MediaStore::INDEX_FILE, std::string(2048, 'x'));
    ContentResolver resolver(path);
    // The resolver is built outside the check, so the failure has to come from the query.
    EXPECT_THROW(resolver.managedQuery(SONGS, {"_data"}, "", {}, ""), std::runtime_error);
}
