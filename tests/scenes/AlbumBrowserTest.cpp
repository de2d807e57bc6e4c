// The album browser in the menu scene, headless, over a real media index in a fresh data
// folder: the permission asked before it opens, the songs listed and counted, the added marks,
// adding a song (its cover path looked up), the search in any case and language, filling one
// by one, and a running scan's progress followed by the songs it found.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "core/GameSettings.h"
#include "core/MusicData.h"
#include "core/MusicDataManager.h"
#include "library/AlbumItem.h"
#include "library/AlbumLoader.h"
#include "library/AlbumManager.h"
#include "library/MusicHome.h"
#include "library/MusicItem.h"
#include "library/SimpleAndroidPerms.h"
#include "platform/engine/Log.h"
#include "platform/media/MediaIndex.h"
#include "platform/media/MediaLibrary.h"
#include "platform/media/MediaStore.h"
#include "platform/media/StoragePermission.h"
#include "platform/storage/DataFolder.h"
#include "platform/storage/TempFolder.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"
#include "scenes/MenuScene.h"
#include "scenes/SceneIndex.h"
#include "scenes/Scenes.h"
#include "support/HostFixture.h"

using platform::media::MediaIndex;
using platform::storage::DataFolder;
using spectrail::AlbumItem;
using spectrail::AlbumManager;
using spectrail::MusicHome;

namespace {

// One song to put in the index. The defaults let a test name just what it cares about: {"One.mp3"}
// is a one-minute song without artist or album.
struct Device {
    const char* name;
    const char* artist = "";
    const char* album = "";
    int64_t ms = 60000;
    const char* albumId = "";
};

class AlbumBrowserTest : public spectrail::testing::HostFixture {
protected:
    void SetUp() override {
        // The data folder is switched to the fresh one before the scenes and settings are set up,
        // so nothing left by another test is picked up.
        DataFolder::Set(data.Path());
        spectrail::Scenes::Register(engine, 44100);
        spectrail::Scenes::CreateSettings(engine);
        std::string error;
        // The index is opened under the store's own file name in that folder, so the browser finds
        // the rows written here. If it fails to open, the test body does not run.
        ASSERT_TRUE(index.OpenForWriting(data.Path() + platform::media::MediaStore::INDEX_FILE, error)) << error;
    }
    // Device songs in the index, with stand-in audio files so that added songs are listed.
    void Index(const std::vector<Device>& songs, const std::string& cover = "") {
        std::vector<MediaIndex::File> rows;
        for (const Device& d : songs) {
            MediaIndex::File f;
            // The file has to exist, but its three bytes hold no real audio: length, artist and
            // album come from the row.
            f.path = music.Write(d.name, "ID3");
            f.durationMs = d.ms;
            f.artist = d.artist;
            f.album = d.album;
            f.coverPath = cover;
            rows.push_back(f);
        }
        // The rows go in as one transaction, after their audio files have been written.
        platform::media::MediaIndex::Transaction write(index, platform::media::MediaStore::EXTERNAL);
        for (const auto& row : rows) write.Upsert(row);
        write.Commit();
    }
    MusicHome& Open() {
        // Opening again replaces the menu, so go on with the MusicHome returned last, as the marks
        // test does with its second menu.
        engine.LoadSceneNow(spectrail::MENU_SCENE);
        Frames(2);
        return *spectrail::MenuScene::Home(engine);
    }
    AlbumManager& Browse(MusicHome& home) {
        // Granting the permission up front lets the browser open without the dialog. The
        // permission test therefore opens it by hand instead.
        platform::media::StoragePermission::Record(true);
        home.ShowMusicSelector();
        Frames(1);
        return *home.albumManager;
    }
    std::vector<std::string> Shown(AlbumManager& browser) {
        // A search hides items and leaves them in AlbumItems, so the active flag tells what the
        // player sees. Names come in list order and without the file extension.
        std::vector<std::string> names;
        for (const auto& item : browser.AlbumItems) {
            if (item->GetObject().ActiveSelf()) names.push_back(item->songNameText);
        }
        return names;
    }
    AlbumItem& Item(AlbumManager& browser, const std::string& name) {
        for (const auto& item : browser.AlbumItems) {
            if (item->songNameText == name) return *item;
        }
        // The failure is recorded but does not stop the test, and a reference must still be
        // returned, so the first item stands in. This needs a list that is not empty.
        ADD_FAILURE() << "no item " << name;
        return *browser.AlbumItems.front();
    }

    TempFolder data;
    TempFolder music;
    // Members are destroyed in reverse order, so the index goes before the folder that holds its
    // file.
    MediaIndex index;
};

}  // namespace

TEST_F(AlbumBrowserTest, ThePermissionIsAskedBeforeTheBrowserOpens) {
    Index({{"One.mp3"}});
    MusicHome& home = Open();
    // Without the permission this call brings up the dialog and leaves the browser closed.
    home.ShowMusicSelector();
    Frames(1);
    EXPECT_FALSE(home.albumManager->GetObject().ActiveSelf());
    EXPECT_TRUE(home.SimpleAndroidPerms->DialogShown());
    home.SimpleAndroidPerms->Yes();
    // The browser is asked for again after Yes; the test does not expect the answer alone to open
    // it.
    home.ShowMusicSelector();
    Frames(1);
    EXPECT_TRUE(home.albumManager->GetObject().ActiveSelf());
    EXPECT_EQ(Shown(*home.albumManager), std::vector<std::string>{"One"});
}

TEST_F(AlbumBrowserTest, ListsCountsAndMarksTheSongsAlreadyAdded) {
    // The three songs cover a full artist and album, neither of them, and an album alone. 4505000
    // ms are 4505 s, or 75 * 60 + 5, shown as 75:05 with no hours.
    Index({{"Intro.mp3", "Band", "Record", 4505000}, {"Second.MP3"}, {"Third.mp3", "", "Solo"}});
    MusicHome& home = Open();
    AlbumManager& browser = Browse(home);
    ASSERT_EQ(browser.AlbumItems.size(), 3u);
    EXPECT_EQ(browser.fountText->GetText(), "Found 3 Songs");
    AlbumItem& intro = Item(browser, "Intro");
    EXPECT_EQ(intro.artistText, "Band | Record");
    EXPECT_EQ(intro.lengthText, "75:05");
    EXPECT_EQ(intro.fileExtensionText, "MP3");
    // The separator stays when the artist is empty, hence the leading space and bar.
    EXPECT_EQ(Item(browser, "Third").artistText, " | Solo");
    EXPECT_EQ(Item(browser, "Second").fileExtensionText, "MP3");
    for (const auto& item : browser.AlbumItems) EXPECT_FALSE(item->isDownloaded);
    // Tapping adds a row, marks the item and leaves the count; a second tap does nothing.
    intro.ClickAlbum();
    EXPECT_TRUE(intro.isDownloaded);
    EXPECT_EQ(intro.downloadIconImage, intro.downloadedSprite);
    EXPECT_EQ(home.MusicItemList.size(), 1u);
    EXPECT_FALSE(home.addFirstSong->ActiveSelf());
    intro.ClickAlbum();
    EXPECT_EQ(home.MusicItemList.size(), 1u);
    EXPECT_EQ(browser.fountText->GetText(), "Found 3 Songs");
    const auto& record = *home.MusicItemList.front()->musicData();
    // The record keeps the whole file name, while the item in the browser shows it without the
    // extension.
    EXPECT_EQ(record.song_name(), "Intro.mp3");
    EXPECT_EQ(record.song_score, -1);
    // The index counts in milliseconds and the record in seconds.
    EXPECT_FLOAT_EQ(record.song_length, 4505.0f);
    // The next menu marks it from the first check on.
    MusicHome& again = Open();
    AlbumManager& next = Browse(again);
    // This menu was built anew, so the mark must come from what was saved when the song was added.
    // Second was not tapped and shows that the mark is not given to everything.
    EXPECT_TRUE(Item(next, "Intro").isDownloaded);
    EXPECT_FALSE(Item(next, "Second").isDownloaded);
}

TEST_F(AlbumBrowserTest, AnAddedSongTakesItsAlbumsCover) {
    // The cover is a real file in the data folder, and its path is stored with the song's row.
    Index({{"Covered.mp3", "Band", "Art"}}, data.Write("covers/art.png", "png"));
    MusicHome& home = Open();
    AlbumManager& browser = Browse(home);
    browser.AlbumItems.front()->ClickAlbum();
    ASSERT_EQ(home.MusicItemList.size(), 1u);
    EXPECT_EQ(home.MusicItemList.front()->musicData()->cover,
              spectrail::AlbumLoader::getAlbumArt(browser.AlbumItems.front()->albumData.Album_ID));
    // Two empty paths would pass the comparison above, so this makes sure a cover was really
    // found.
    EXPECT_FALSE(home.MusicItemList.front()->musicData()->cover.empty());
}

TEST_F(AlbumBrowserTest, SearchIgnoresCaseInAnyLanguageCountsWhatItShowsAndClearingShowsAll) {
    // "Beat" occurs once in a title, once in an artist in capitals and once inside an album name,
    // so that one search covers all three fields.
    Index({{"Beat It.mp3", "Someone", "Thriller"},
           {"calm.mp3", "The BEATLES", ""},
           {"Ünïcødé Ärger.mp3", "Øresund", "Nordlicht"},
           {"quiet.mp3", "", "Upbeat Album"},
           {"other.mp3", "Nobody", "Nothing"}});
    MusicHome& home = Open();
    AlbumManager& browser = Browse(home);
    struct Case {
        const char* search;
        std::vector<std::string> shown;
    };
    // The searches run in order on one browser. The empty one follows "zzz", which hid everything,
    // and so proves that hidden items come back.
    const Case cases[] = {
        {"Beat", {"Beat It", "calm", "quiet"}},
        {"ÜNÏCØDÉ", {"Ünïcødé Ärger"}},
        {"øresund", {"Ünïcødé Ärger"}},
        {"mp3", {"Beat It", "calm", "Ünïcødé Ärger", "quiet", "other"}},  // the extension is searched
        {"zzz", {}},
        {"", {"Beat It", "calm", "Ünïcødé Ärger", "quiet", "other"}},
    };
    for (const Case& c : cases) {
        // No frame runs between setting the text and the checks, so the filter has to act as soon
        // as the text changes.
        browser.searchField->SetText(c.search);
        EXPECT_EQ(Shown(browser), c.shown) << c.search;
        // The count follows the filter, and a search that finds nothing says so.
        EXPECT_EQ(browser.fountText->GetText(), "Found " + std::to_string(c.shown.size()) + " Songs") << c.search;
        EXPECT_EQ(browser.noMatch->ActiveSelf(), c.shown.empty()) << c.search;
    }
}

TEST_F(AlbumBrowserTest, OneByOneTheItemsAppearAndTheCountRises) {
    Index({{"a.mp3"}, {"b.mp3"}, {"c.mp3"}});
    MusicHome& home = Open();
    // Both settings must be in place before Browse, because opening the browser starts the
    // filling.
    home.albumManager->instanceLoadMode = false;
    home.albumManager->itemDelay = 0.1f;
    AlbumManager& browser = Browse(home);
    std::vector<std::string> counts;
    // At 60 frames per second a delay of 0.1 s is six frames, so three items need about 18 of
    // these 30.
    for (int i = 0; i < 30; ++i) {
        Frames(1);
        const std::string text = browser.fountText->GetText();
        // A text is noted when it differs from the last one, so the test checks the order of the
        // counts and not the exact frame of each.
        if (counts.empty() || counts.back() != text) counts.push_back(text);
    }
    EXPECT_EQ(counts, (std::vector<std::string>{"Found 0 Songs", "Found 1 Songs", "Found 2 Songs", "Found 3 Songs"}));
}

TEST_F(AlbumBrowserTest, ARunningScanShowsItsProgressAndItsSongsWhenDone) {
    const std::string folder = std::string(SPECTRAIL_BINARY_DIR) + "/fixtures/media/";
    platform::media::MediaLibrary library(data.Path(), {folder}, "");
    // The library is provided before the menu opens. The services hold a plain pointer to this
    // local object.
    engine.GetServices().Provide<platform::media::MediaLibrary>(&library);
    MusicHome& home = Open();
    AlbumManager& browser = Browse(home);
    library.StartScan(true);
    bool sawProgress = false;
    // The turns are limited, so the loop ends even if the scan is slow; Wait() below then sees it
    // through.
    for (int i = 0; i < 1000 && library.Scanning(); ++i) {
        Frames(1);
        const auto& line = browser.progressText;
        // Once seen, the progress stays noted, since the line may be gone again by the last turn.
        // rfind with position 0 tests that the text starts with the words.
        sawProgress =
            sawProgress || (line->GetObject().ActiveSelf() && line->GetText().rfind("Looking for music: ", 0) == 0 &&
                            line->GetText().find(" of ") != std::string::npos);
        // The scan needs real time, which the host's frames alone do not give it.
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    library.Wait();
    // The browser learns of the finished scan in its own frames, so it gets two to hide the
    // progress and list the songs.
    Frames(2);
    EXPECT_TRUE(sawProgress);
    EXPECT_FALSE(browser.progressText->GetObject().ActiveSelf());
    EXPECT_FALSE(browser.AlbumItems.empty());
    // The count is compared with the list itself, so adding a media fixture does not break the
    // test.
    EXPECT_EQ(browser.fountText->GetText(), "Found " + std::to_string(browser.AlbumItems.size()) + " Songs");
    // The engine belongs to the fixture and outlives this local library, so the pointer is
    // withdrawn before the library goes.
    engine.GetServices().Provide<platform::media::MediaLibrary>(nullptr);
}
