// MediaIndex: rows in and out in one transaction, albums and their covers, the unreadable list,
// bound parameters, and a damaged file set aside.
#include "platform/media/MediaIndex.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>

#include "platform/engine/Log.h"
#include "platform/storage/TempFolder.h"

using platform::media::Cursor;
using platform::media::MediaIndex;

namespace {

MediaIndex::File Song(const std::string& path, const std::string& album = "", const std::string& cover = "") {
    MediaIndex::File f;
    f.path = path;
    f.size = 100;
    f.mtimeNs = 5;
    f.album = album;
    f.durationMs = 60000;
    f.coverPath = cover;
    return f;
}

// One scan's changes to a volume, written as the scanner writes them: in one transaction.
struct Changes {
    std::vector<MediaIndex::File> upserts;
    std::vector<MediaIndex::Failure> failures;
    std::vector<std::string> gone;
    std::vector<std::string> mended;
    std::vector<MediaIndex::File> added = {};
};

std::vector<std::string> Column(Cursor c, int column) {
    std::vector<std::string> values;
    if (!c.moveToFirst()) return values;
    do {
        values.push_back(c.getString(column).value_or("<none>"));
    } while (c.moveToNext());
    return values;
}

class MediaIndexTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::Log::SetEcho(false);
        std::string error;
        ASSERT_TRUE(index.OpenForWriting(path, error)) << error;
    }
    void Apply(const Changes& changes, const std::string& volume = "external") {
        MediaIndex::Transaction t(index, volume);
        for (const MediaIndex::File& f : changes.added) t.Add(f);
        for (const MediaIndex::File& f : changes.upserts) t.Upsert(f);
        for (const std::string& path : changes.mended) t.Mended(path);
        for (const MediaIndex::Failure& f : changes.failures) t.Fail(f);
        for (const std::string& path : changes.gone) t.Forget(path);
        t.Commit();
    }
    std::vector<std::string> Paths(const std::string& volume = "external") {
        return Column(index.Select("audio", {"_data"}, volume, "", {}, "_data"), 0);
    }

    TempFolder folder;
    std::string path = folder.Path() + "media.db";
    MediaIndex index;
};

}  // namespace

TEST_F(MediaIndexTest, UpsertsFailuresAndRemovalsLandTogether) {
    Apply({{Song("/m/a.mp3"), Song("/m/b.mp3")}, {{"/m/bad.mp3", 3, 4, 5}}, {}, {}});
    EXPECT_EQ(Paths(), (std::vector<std::string>{"/m/a.mp3", "/m/b.mp3"}));
    auto known = index.KnownFiles("external");
    ASSERT_EQ(known.size(), 3u);
    EXPECT_FALSE(known["/m/a.mp3"].unreadable);
    EXPECT_TRUE(known["/m/bad.mp3"].unreadable);
    EXPECT_EQ(known["/m/bad.mp3"].ctimeNs, 5);

    // a changes, b turns bad, bad is gone.
    MediaIndex::File changed = Song("/m/a.mp3");
    changed.size = 200;
    Apply({{changed}, {{"/m/b.mp3", 1, 1, 1}}, {"/m/bad.mp3"}, {}});
    EXPECT_EQ(Paths(), (std::vector<std::string>{"/m/a.mp3"}));
    known = index.KnownFiles("external");
    EXPECT_EQ(known["/m/a.mp3"].size, 200);
    EXPECT_TRUE(known["/m/b.mp3"].unreadable);
    EXPECT_EQ(known.count("/m/bad.mp3"), 0u);
}

TEST_F(MediaIndexTest, AChangedFileKeepsItsRowNumber) {
    Apply({{Song("/m/a.mp3"), Song("/m/b.mp3")}, {}, {}, {}});
    const auto before = Column(index.Select("audio", {"_id"}, "external", "_data = ?", {"/m/b.mp3"}, ""), 0);
    MediaIndex::File changed = Song("/m/b.mp3");
    changed.durationMs = 1;
    Apply({{changed}, {}, {}, {}});
    EXPECT_EQ(Column(index.Select("audio", {"_id"}, "external", "_data = ?", {"/m/b.mp3"}, ""), 0), before);
    EXPECT_EQ(Column(index.Select("audio", {"duration"}, "external", "_data = ?", {"/m/b.mp3"}, ""), 0),
              (std::vector<std::string>{"1"}));
}

// Files come in as new ones (a first scan: the covers are worked out as they come) or through
// the general replace-or-insert; the albums and covers are the same either way.
class MediaIndexAlbumTest : public MediaIndexTest, public ::testing::WithParamInterface<bool> {
protected:
    Changes In(std::vector<MediaIndex::File> files) {
        Changes c;
        (GetParam() ? c.added : c.upserts) = std::move(files);
        return c;
    }
    std::vector<std::string> ArtOf(const std::string& albumId) {
        return Column(index.Select("albums", {"album_art"}, "external", "_id = ?", {albumId}, ""), 0);
    }
    std::string AlbumOf(const std::string& path) {
        const auto ids = Column(index.Select("audio", {"album_id"}, "external", "_data = ?", {path}, ""), 0);
        return ids.empty() ? "" : ids[0];
    }
};

TEST_P(MediaIndexAlbumTest, AlbumsGroupByTitleWithinAFolderAndTakeTheFirstCoverByPath) {
    Apply(In({Song("/m/x/2.mp3", "Hits", "/c/two.png"), Song("/m/x/1.mp3", "Hits", "/c/one.png"),
              Song("/m/y/1.mp3", "Hits"), Song("/m/x/3.mp3", "")}));
    const auto ids = Column(index.Select("audio", {"album_id"}, "external", "", {}, "_data"), 0);
    ASSERT_EQ(ids.size(), 4u);  // x/1, x/2, x/3, y/1
    EXPECT_EQ(ids[0], ids[1]);
    EXPECT_NE(ids[0], ids[2]);
    EXPECT_NE(ids[0], ids[3]);
    EXPECT_EQ(ArtOf(ids[0]), (std::vector<std::string>{"/c/one.png"}));
    EXPECT_EQ(ArtOf(ids[3]), (std::vector<std::string>{"<none>"}));
    // The file that gave the cover goes: the album takes the next one's; the last file takes
    // the album with it.
    Apply({{}, {}, {"/m/x/1.mp3"}, {}});
    EXPECT_EQ(ArtOf(ids[0]), (std::vector<std::string>{"/c/two.png"}));
    Apply({{}, {}, {"/m/y/1.mp3"}, {}});
    EXPECT_TRUE(Column(index.Select("albums", {"_id"}, "external", "_id = ?", {ids[3]}, ""), 0).empty());
}

// A later scan adds files to albums the index has: one sorted before the cover's file brings its
// own cover, one without a cover leaves an album's missing cover missing.
TEST_P(MediaIndexAlbumTest, FilesAddedToAnOlderAlbumSetItsCoverByPath) {
    Apply(In({Song("/m/x/5.mp3", "Hits", "/c/five.png"), Song("/m/y/5.mp3", "Best")}));
    const std::string hits = AlbumOf("/m/x/5.mp3"), best = AlbumOf("/m/y/5.mp3");
    Apply(In({Song("/m/x/1.mp3", "Hits", "/c/one.png"), Song("/m/x/9.mp3", "Hits", "/c/nine.png"),
              Song("/m/y/1.mp3", "Best"), Song("/m/z/1.mp3", "New", "/c/new.png")}));
    EXPECT_EQ(AlbumOf("/m/x/1.mp3"), hits);
    EXPECT_EQ(AlbumOf("/m/y/1.mp3"), best);
    EXPECT_EQ(ArtOf(hits), (std::vector<std::string>{"/c/one.png"}));
    EXPECT_EQ(ArtOf(best), (std::vector<std::string>{"<none>"}));
    EXPECT_EQ(ArtOf(AlbumOf("/m/z/1.mp3")), (std::vector<std::string>{"/c/new.png"}));
}

INSTANTIATE_TEST_SUITE_P(AddedOrUpserted, MediaIndexAlbumTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Added" : "Upserted"; });

// A file given as new that has a row after all (the index changed since the scan looked) takes
// that row's place, and the album it leaves behind goes with it.
TEST_F(MediaIndexTest, AFileAddedTwiceReplacesItsRow) {
    Apply({{Song("/m/x/1.mp3", "Old", "/c/old.png")}, {}, {}, {}});
    const auto oldAlbum = Column(index.Select("audio", {"album_id"}, "external", "", {}, ""), 0);
    Changes again;
    again.added = {Song("/m/x/1.mp3", "New", "/c/new.png")};
    Apply(again);
    EXPECT_EQ(Paths(), (std::vector<std::string>{"/m/x/1.mp3"}));
    EXPECT_EQ(Column(index.Select("audio", {"album"}, "external", "", {}, ""), 0), (std::vector<std::string>{"New"}));
    EXPECT_EQ(Column(index.Select("albums", {"album_art"}, "external", "", {}, ""), 0),
              (std::vector<std::string>{"/c/new.png"}));
    EXPECT_TRUE(Column(index.Select("albums", {"_id"}, "external", "_id = ?", {oldAlbum.at(0)}, ""), 0).empty());
}

TEST_F(MediaIndexTest, VolumesKeepTheirOwnRows) {
    Apply({{Song("/m/a.mp3")}, {}, {}, {}}, "external");
    Apply({{Song("/app/songs/b.mp3")}, {}, {}, {}}, "internal");
    EXPECT_EQ(Paths("external"), (std::vector<std::string>{"/m/a.mp3"}));
    EXPECT_EQ(Paths("internal"), (std::vector<std::string>{"/app/songs/b.mp3"}));
    EXPECT_EQ(index.KnownFiles("internal").size(), 1u);
}

TEST_F(MediaIndexTest, SelectionValuesAreBoundNeverRunAsQueryText) {
    Apply({{Song("/m/a.mp3")}, {}, {}, {}});
    EXPECT_TRUE(Column(index.Select("audio", {"_data"}, "external", "_data = ?", {"x' OR '1'='1"}, ""), 0).empty());
    EXPECT_TRUE(Column(index.Select("audio", {"_data"}, "external", "_id = ?", {"1 OR 1=1"}, ""), 0).empty());
    EXPECT_THROW(index.Select("audio", {"_data"}, "external", "_id = ?", {}, ""), std::runtime_error);
    EXPECT_THROW(index.Select("audio", {"_data"}, "external", "_id = ?", {"1", "2"}, ""), std::runtime_error);
    // The volume is bound as well: a volume name is not a way in.
    EXPECT_TRUE(Column(index.Select("audio", {"_data"}, "x' OR '1'='1", "", {}, ""), 0).empty());
}

TEST(MediaIndexFileTest, ADamagedFileIsSetAsideAndStartedAnew) {
    platform::Log::SetEcho(false);
    platform::Log::Clear();
    TempFolder folder;
    const std::string path = folder.Write("media.db", std::string(4096, 'x'));
    MediaIndex index;
    std::string error;
    ASSERT_TRUE(index.OpenForWriting(path, error)) << error;
    EXPECT_EQ(TempFolder::Read(path + ".broken"), std::string(4096, 'x'));
    EXPECT_TRUE(index.KnownFiles("external").empty());
    EXPECT_EQ(platform::Log::Count("cannot be used"), 1);
}

TEST(MediaIndexFileTest, ReadingANonexistentIndexFailsWithoutMakingOne) {
    TempFolder folder;
    MediaIndex index;
    std::string error;
    EXPECT_FALSE(index.OpenForReading(folder.Path() + "media.db", error));
    EXPECT_FALSE(std::filesystem::exists(folder.Path() + "media.db"));
}
