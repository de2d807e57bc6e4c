// A song's bests per difficulty in their own file beside its record, in a fresh data folder per
// test: the best of each difficulty kept apart and only ever raised, read back exactly, never
// taken for another song's or an earlier record's, and the record file itself untouched; files
// that are broken, hostile or too large give no bests and are kept aside before a save.
#include "core/SongBests.h"

#include <gtest/gtest.h>

#include <string>

#include "core/MusicDataManager.h"
#include "platform/engine/Log.h"
#include "platform/storage/DataFolder.h"
#include "platform/storage/FileSystem.h"
#include "platform/storage/TempFolder.h"

using platform::storage::DataFolder;
using platform::storage::FileSystem;
using namespace spectrail;
using Diff = GameSettings::Diff;

namespace {

class SongBestsTest : public ::testing::Test {
protected:
    void SetUp() override {
        DataFolder::Set(data.Path());
        platform::Log::Clear();
        song.song_path = music.Write("a/Intro.mp3", "ID3");
        song.song_added = 638396640000000001;
    }
    static std::string Read(const std::string& path) {
        std::string text;
        FileSystem::ReadText(path, text);
        return text;
    }

    TempFolder data;
    TempFolder music;
    MusicData song;
};

}  // namespace

TEST_F(SongBestsTest, EachDifficultyKeepsItsOwnBestBesideTheUntouchedRecord) {
    ASSERT_TRUE(MusicDataManager::SaveSong(song, true));
    const std::string record = Read(MusicDataManager::SONGS_FOLDER() + "Intro.mp3.json");
    EXPECT_EQ(SongBests::PathFor(song), MusicDataManager::SONGS_FOLDER() + "Intro.mp3.bests");
    EXPECT_FALSE(SongBests::For(song, Diff::HARD).Played()) << "no file: never played";

    SongBests bests = SongBests::Load(song);
    EXPECT_TRUE(bests.Offer(Diff::HARD, 9000, 87.5f, 638396640000000123));
    EXPECT_TRUE(bests.Offer(Diff::MEDIUM, 4000, 66.666f, 638396640000000456));
    EXPECT_FALSE(bests.Offer(Diff::HARD, 9000, 99.0f, 1)) << "an equal score is no better";
    EXPECT_FALSE(bests.Offer(Diff::HARD, 100, 99.0f, 1));
    ASSERT_TRUE(bests.Save(song));

    const SongBests::Best hard = SongBests::For(song, Diff::HARD);
    EXPECT_EQ(hard.score, 9000);
    EXPECT_FLOAT_EQ(hard.accuracy, 87.5f);
    EXPECT_EQ(hard.date, 638396640000000123) << "ticks to the last digit";
    EXPECT_EQ(SongBests::For(song, Diff::MEDIUM).score, 4000);
    EXPECT_FLOAT_EQ(SongBests::For(song, Diff::MEDIUM).accuracy, 66.666f);
    EXPECT_FALSE(SongBests::For(song, Diff::EXPERT).Played());
    EXPECT_EQ(Read(MusicDataManager::SONGS_FOLDER() + "Intro.mp3.json"), record) << "the record byte for byte";
    // The song list reads every ".json" file in the folder as a record: the bests are none of them.
    ASSERT_EQ(MusicDataManager::LoadSongs().size(), 1u);
    EXPECT_EQ(platform::Log::Count("Skipping song record"), 0);
}

// The same file name can belong to another song (another folder) or to an earlier record of this
// one, removed and added again: their bests are not this record's.
TEST_F(SongBestsTest, BestsOfAnotherSongOrAnEarlierRecordAreNotThisOnes) {
    SongBests bests;
    bests.Offer(Diff::HARD, 9000, 90.0f, 5);
    ASSERT_TRUE(bests.Save(song));
    MusicData other = song;
    other.song_path = music.Write("b/Intro.mp3", "ID3");
    MusicData readded = song;
    readded.song_added += 1;
    for (const MusicData* stranger : {&other, &readded}) {
        EXPECT_EQ(SongBests::PathFor(*stranger), SongBests::PathFor(song));
        EXPECT_FALSE(SongBests::For(*stranger, Diff::HARD).Played()) << stranger->song_path;
    }
    // Its first best starts a file of its own.
    SongBests fresh = SongBests::Load(readded);
    EXPECT_TRUE(fresh.Offer(Diff::EASY, 10, 1.0f, 6));
    ASSERT_TRUE(fresh.Save(readded));
    EXPECT_EQ(SongBests::For(readded, Diff::EASY).score, 10);
    EXPECT_FALSE(SongBests::For(readded, Diff::HARD).Played());
}

TEST_F(SongBestsTest, AFileThatIsNotBestsGivesNoneAndIsKeptAsideBeforeASave) {
    const std::string deep = "{\"a\":" + std::string(10'000, '[') + std::string(10'000, ']') + "}";
    const std::string large = "{\"song_path\":\"" + std::string(MusicData::MAX_TEXT_BYTES, 'x') + "\"}";
    const std::string hostile[] = {
        "",
        "not json",
        "[1,2]",
        deep,
        large,
        "{\"song_path\":\"" + song.song_path + "\",\"song_added\":638396640000000001,\"HARD\":{\"score\":\"9\"}}",
        "{\"song_path\":\"" + song.song_path +
            "\",\"song_added\":638396640000000001,\"HARD\":{\"score\":-5,"
            "\"accuracy\":1,\"date\":1}}",
    };
    for (const std::string& text : hostile) {
        SCOPED_TRACE(text.substr(0, 60));
        data.Write("Songs/Intro.mp3.bests", text);
        EXPECT_FALSE(SongBests::For(song, Diff::HARD).Played());
        SongBests bests;
        bests.Offer(Diff::HARD, 100, 50.0f, 7);
        ASSERT_TRUE(bests.Save(song));
        EXPECT_EQ(SongBests::For(song, Diff::HARD).score, 100);
        int kept = 0;
        for (const std::string& file : FileSystem::ListFiles(MusicDataManager::SONGS_FOLDER())) {
            if (FileSystem::FileName(file).rfind("Intro.mp3.bests.unreadable-", 0) != 0) continue;
            kept += Read(file) == text;
            FileSystem::Remove(file);
        }
        EXPECT_EQ(kept, 1) << "what was there is kept, not overwritten";
    }
}

TEST_F(SongBestsTest, ASaveThatCannotBeWrittenFailsAndAddsNoFile) {
    data.Write("Songs", "a file where the song folder belongs");
    SongBests bests;
    bests.Offer(Diff::HARD, 100, 50.0f, 7);
    EXPECT_FALSE(bests.Save(song));
    MusicData nameless;
    EXPECT_TRUE(SongBests::PathFor(nameless).empty());
    EXPECT_FALSE(bests.Save(nameless));
}
