// The menu scene headless on the engine, with real record files in a fresh data folder: the
// empty-list hint, the seven sort keys and their direction flag, favourites, removal, the play
// box and the selection, names in the player's language, and only the rows in sight built.
#include "scenes/MenuScene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "core/GameAssets.h"
#include "core/GameSettings.h"
#include "core/MusicData.h"
#include "core/MusicDataManager.h"
#include "core/SongBests.h"
#include "library/MusicHome.h"
#include "library/MusicItem.h"
#include "library/MusicItemEvent.h"
#include "library/MusicRowView.h"
#include "library/SongLoader.h"
#include "library/SongPreview.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioTestSupport.h"
#include "platform/culture/Collator.h"
#include "platform/engine/Log.h"
#include "platform/storage/DataFolder.h"
#include "platform/storage/DateTime.h"
#include "platform/storage/FileSystem.h"
#include "platform/storage/TempFolder.h"
#include "platform/ui/Button.h"
#include "platform/ui/ButtonInput.h"
#include "platform/ui/Image.h"
#include "platform/ui/ListView.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "platform/url/UrlOpener.h"
#include "scenes/SceneIndex.h"
#include "scenes/Scenes.h"
#include "shell/HelpPanel.h"
#include "support/HostFixture.h"

using platform::storage::DataFolder;
using spectrail::GameSettings;
using spectrail::MenuScene;
using spectrail::MusicData;
using spectrail::MusicDataManager;
using spectrail::MusicHome;
using spectrail::MusicItem;

namespace {

// The defaults stand for a song never scored, never played and not a favourite. As they are the
// same for all songs, a test sets only the field it sorts by.
struct Song {
    const char* name;
    int32_t score = -1;
    int64_t added = 1;
    int64_t lastPlayed = 0;
    bool favorite = false;
    float length = 100.0f;
};

class MenuSceneTest : public spectrail::testing::HostFixture {
protected:
    void SetUp() override {
        DataFolder::Set(data.Path());
        spectrail::Scenes::Register(engine, 44100);
        settings = &spectrail::Scenes::CreateSettings(engine);
        // Plays the part of the window backend: what the player did reaches the frame's input.
        engine.AddHook(platform::Engine::Stage::Input, [this] {
            // Each value is handed over once and cleared, so a wheel turn moves the list in one
            // frame only. The key is set every frame, which releases it in the frame after the
            // press.
            engine.GetInput().AddScroll(pendingScroll);
            pendingScroll = {0.0f, 0.0f};
            engine.GetInput().SetKey(platform::Key::Down, pendingDown);
            pendingDown = false;
        });
    }
    void TearDown() override {
        // The variable goes first, then the collator reads the environment again; otherwise the
        // locale of the last case would go on sorting names in the tests that follow.
        unsetenv("LC_ALL");
        platform::culture::Collator::FromEnvironment();
    }

    // Writes a record whose audio file exists.
    void Add(const Song& s) {
        MusicData d;
        d.song_path = music.Write(s.name, "ID3");
        d.song_score = s.score;
        d.song_added = s.added;
        d.song_lastplayed = s.lastPlayed;
        d.favorite = s.favorite;
        d.song_length = s.length;
        ASSERT_TRUE(MusicDataManager::SaveSong(d, true));
    }
    MusicHome& Open() {
        engine.LoadSceneNow(spectrail::MENU_SCENE);
        Frames(2);
        MusicHome* home = MenuScene::Home(engine);
        EXPECT_NE(home, nullptr);
        return *home;
    }
    // `count` songs, Song00.mp3 and on, listed by name from the first, with one frame drawn.
    MusicHome& OpenSongsByName(int count) {
        for (int i = 0; i < count; ++i) {
            char name[32];
            std::snprintf(name, sizeof name, "Song%02d.mp3", i);
            Add({name});
        }
        MusicHome& home = Open();
        home.OrderIndex(1);  // by name: its first press reads A to Z
        Frames(1);
        return home;
    }
    platform::ui::ListView& SongList() {
        platform::Object* object = engine.Find("SongList");
        EXPECT_NE(object, nullptr);
        return *object->GetComponent<platform::ui::ListView>();
    }
    // The song a row object in sight shows.
    static std::string Shown(const platform::Object* row) {
        const auto* view = row->GetComponent<spectrail::MusicRowView>();
        const MusicItem* song = view ? view->Bound() : nullptr;
        return song ? song->nameText : std::string("nothing");
    }
    std::vector<std::string> Names(MusicHome& home) {
        std::vector<std::string> names;
        for (MusicItem* row : home.RowsOnScreen()) names.push_back(row->nameText);
        return names;
    }
    std::vector<std::string> LoadOrder(MusicHome& home) {
        std::vector<std::string> names;
        for (const auto& row : home.MusicItemList) names.push_back(row->nameText);
        return names;
    }
    MusicItem& RowNamed(MusicHome& home, const std::string& name) {
        for (MusicItem* row : home.RowsOnScreen()) {
            if (row->nameText == name) return *row;
        }
        ADD_FAILURE() << "no row " << name;
        return *home.RowsOnScreen().front();
    }

    TempFolder data;
    TempFolder music;
    GameSettings* settings = nullptr;
    // What the player did since the last frame, filled in by a test and consumed by the input hook
    // in the next one.
    glm::vec2 pendingScroll{0.0f, 0.0f};
    bool pendingDown = false;
};

}  // namespace

TEST_F(MenuSceneTest, EmptyListShowsTheHintAndTheFirstSongHidesIt) {
    MusicHome& home = Open();
    EXPECT_TRUE(home.RowsOnScreen().empty());
    EXPECT_TRUE(home.addFirstSong->ActiveSelf());
    EXPECT_FALSE(home.playBox->ActiveSelf());
    Add({"First.mp3"});
    // The record was written while the menu was already open; this rebuild reads it in.
    home.RefrestMusicList();
    EXPECT_FALSE(home.addFirstSong->ActiveSelf());
    EXPECT_EQ(Names(home), std::vector<std::string>{"First.mp3"});
}

TEST_F(MenuSceneTest, FirstShowingIsDescendingByTheConfiguredKey) {
    // Set before the menu opens, because the first showing takes the key from here. Key 5 goes by
    // the time added: 300, 200, 100 gives New, Mid, Old.
    settings->SortItemType = 5;
    Add({"Old.mp3", -1, 100});
    Add({"New.mp3", -1, 300});
    Add({"Mid.mp3", -1, 200});
    MusicHome& home = Open();
    EXPECT_EQ(Names(home), (std::vector<std::string>{"New.mp3", "Mid.mp3", "Old.mp3"}));
    EXPECT_FALSE(settings->SortItemDescend);  // the next press of key 5 goes ascending
}

TEST_F(MenuSceneTest, ScoreButtonFlipsDirectionAndNeverScoredComesFirstAscending) {
    Add({"A.mp3", 500});
    Add({"B.mp3", -1});
    Add({"C.mp3", 0});
    Add({"D.mp3", 9000});
    // Another key is in force, so that the first press of 3 counts as a change of key and goes
    // descending.
    settings->SortItemType = 1;
    MusicHome& home = Open();
    home.OrderIndex(3);
    // Descending by score: 9000, 500, 0, -1. The unscored song has -1 and not 0, which keeps it
    // below C, whose score is a real zero.
    EXPECT_EQ(Names(home), (std::vector<std::string>{"D.mp3", "A.mp3", "C.mp3", "B.mp3"}));
    home.OrderIndex(3);
    EXPECT_EQ(Names(home), (std::vector<std::string>{"B.mp3", "C.mp3", "A.mp3", "D.mp3"}));
    home.OrderIndex(3);
    EXPECT_EQ(Names(home), (std::vector<std::string>{"D.mp3", "A.mp3", "C.mp3", "B.mp3"}));
}

TEST_F(MenuSceneTest, EqualKeysKeepLoadOrderAscendingAndReverseItDescending) {
    Add({"X.mp3", 7});
    Add({"Y.mp3", 7});
    Add({"Z.mp3", 7});
    MusicHome& home = Open();
    const std::vector<std::string> loaded = LoadOrder(home);
    home.OrderIndex(3);  // another key: descending first
    // Descending has to be the ascending result turned round: with three scores of 7, a stable
    // sort by falling score would keep the load order and fail here.
    EXPECT_EQ(Names(home), std::vector<std::string>(loaded.rbegin(), loaded.rend()));
    home.OrderIndex(3);
    EXPECT_EQ(Names(home), loaded);
}

TEST_F(MenuSceneTest, EveryKeySortsByItsField) {
    // Each song ranks differently under each key, so a key mixed up with another shows.
    Add({"b.mp3", 10, 3, 0, true, 200.0f});
    Add({"a.mp3", 30, 1, 50, false, 300.0f});
    Add({"c.mp3", 20, 2, 10, false, 100.0f});
    MusicHome& home = Open();
    struct Case {
        int key;
        std::vector<std::string> ascending;
    };
    const Case cases[] = {
        {1, {"a.mp3", "b.mp3", "c.mp3"}}, {2, {"c.mp3", "b.mp3", "a.mp3"}}, {3, {"b.mp3", "c.mp3", "a.mp3"}},
        {5, {"a.mp3", "c.mp3", "b.mp3"}}, {6, {"b.mp3", "c.mp3", "a.mp3"}},
    };
    for (const Case& c : cases) {
        // A new key sorts from its top first (descending), but names read A to Z first.
        const std::vector<std::string> descending(c.ascending.rbegin(), c.ascending.rend());
        const bool nameKey = c.key == 1;
        home.OrderIndex(c.key);
        EXPECT_EQ(Names(home), nameKey ? c.ascending : descending) << c.key;
        EXPECT_EQ(home.sortCaptions[c.key]->GetText(), home.sortNames[c.key] + (nameKey ? " \u25B2" : " \u25BC"));
        home.OrderIndex(c.key);
        EXPECT_EQ(Names(home), nameKey ? descending : c.ascending) << c.key;
        EXPECT_EQ(home.sortCaptions[c.key]->GetText(), home.sortNames[c.key] + (nameKey ? " \u25BC" : " \u25B2"));
        EXPECT_EQ(home.sortCaptions[(c.key + 1) % MusicHome::SORT_KEYS]->GetText(),
                  home.sortNames[(c.key + 1) % MusicHome::SORT_KEYS])
            << "only the key in use carries the mark";
    }
}

TEST_F(MenuSceneTest, TogglingAFavouriteMovesItsRowAtOnceAndKeepsTheDirection) {
    Add({"One.mp3"});
    Add({"Two.mp3", -1, 1, 0, true});
    Add({"Three.mp3"});
    MusicHome& home = Open();  // the first showing: descending by key 0, favourites first
    ASSERT_EQ(Names(home).front(), "Two.mp3");
    MusicItem& three = RowNamed(home, "Three.mp3");
    three.FavClick();
    EXPECT_TRUE(three.musicData()->favorite);
    EXPECT_EQ(three.favImg, three.favColor);
    std::vector<std::string> names = Names(home);
    EXPECT_EQ(names.back(), "One.mp3");  // still descending: the one left out comes last
    // Both are favourites now and rank equal, so their order between themselves depends on the
    // load order; sorting the two takes that out of the comparison.
    std::sort(names.begin(), names.begin() + 2);
    EXPECT_EQ(std::vector<std::string>(names.begin(), names.begin() + 2),
              (std::vector<std::string>{"Three.mp3", "Two.mp3"}));
    EXPECT_FALSE(settings->SortItemDescend);  // the next press of the key still goes ascending
    // Saved: a rebuild reads the flag back from the file.
    home.RefrestMusicList();
    EXPECT_TRUE(RowNamed(home, "Three.mp3").musicData()->favorite);
}

// A star pressed far down a long list leaves the list where it is, and the position mark shows
// where that is.
TEST_F(MenuSceneTest, FavouritingKeepsTheScrollPositionAndTheMarkFollowsIt) {
    MusicHome& home = OpenSongsByName(40);
    platform::ui::Image* thumb = home.scrollThumb.Get();
    ASSERT_NE(thumb, nullptr);
    EXPECT_TRUE(thumb->GetObject().ActiveSelf());
    const float top = thumb->GetTransform().localPosition.y;
    home.scrollRect->SetNormalizedPosition({0.0f, 0.0f});
    Frames(1);
    EXPECT_GT(thumb->GetTransform().localPosition.y, top) << "the mark moves down with the list";
    EXPECT_LT(thumb->Size().y, home.scrollTrack);
    RowNamed(home, "Song39.mp3").FavClick();
    Frames(1);
    EXPECT_FLOAT_EQ(home.scrollRect->NormalizedPosition().y, 0.0f);
    EXPECT_EQ(Names(home).back(), "Song39.mp3");
}

TEST_F(MenuSceneTest, UnknownSortKeyKeepsLoadOrderButScrollsAndStoresIt) {
    for (int i = 0; i < 20; ++i) Add({("Song" + std::to_string(i) + ".mp3").c_str(), i});
    MusicHome& home = Open();
    home.OrderIndex(3);
    home.scrollRect->SetNormalizedPosition({0.0f, 0.0f});
    // Read after key 3 has sorted the rows and the view has been sent to its bottom (0). Key 9
    // matches no field: the rows have to stay as they are, yet the key is stored and the view goes
    // back to the top (1).
    const std::vector<std::string> before = Names(home);
    home.OrderIndex(9);
    EXPECT_EQ(Names(home), before);
    EXPECT_EQ(settings->SortItemType, 9);
    EXPECT_FLOAT_EQ(home.scrollRect->NormalizedPosition().y, 1.0f);
}

TEST_F(MenuSceneTest, SelectingOpensThePlayBoxAndRemovingHidesItAndDeletesTheFile) {
    Add({"Keep.mp3"});
    Add({"Gone.mp3"});
    MusicHome& home = Open();
    home.PlayClick();  // nothing selected: nothing happens
    home.RemoveSong();
    EXPECT_EQ(home.RowsOnScreen().size(), 2u);
    RowNamed(home, "Gone.mp3").SongNameClick();
    EXPECT_TRUE(home.playBox->ActiveSelf());
    EXPECT_EQ(home.songNameText->GetText(), "Gone.mp3");
    EXPECT_EQ(home.songCoverImg->TextureData(), home.coverTexture);  // no cover: the default one
    home.RemoveSong();
    EXPECT_FALSE(home.playBox->ActiveSelf());
    EXPECT_EQ(Names(home), std::vector<std::string>{"Keep.mp3"});
    EXPECT_FALSE(platform::storage::FileSystem::Exists(MusicDataManager::SONGS_FOLDER() + "Gone.mp3.json"));
    // The selection outlives the removal: its record can still be read after the row and the file
    // are gone.
    EXPECT_EQ(home.selectSong->song_name(), "Gone.mp3");
}

TEST_F(MenuSceneTest, ARebuildReselectsTheSongsNewRecord) {
    Add({"Song.mp3"});
    MusicHome& home = Open();
    RowNamed(home, "Song.mp3").SongNameClick();
    Add({"Other.mp3"});
    home.RefrestMusicList();
    MusicItem& row = RowNamed(home, "Song.mp3");
    // The rebuild reads the records into new objects. The selection must be the very object the
    // row holds, or a favourite set on the row would not show in the selection.
    EXPECT_EQ(home.selectSong, row.musicData());
    row.FavClick();
    EXPECT_TRUE(home.selectSong->favorite);
}

TEST_F(MenuSceneTest, NamesSortInThePlayersLanguage) {
    struct Case {
        const char* locale;
        std::vector<std::string> ascending;
    };
    const Case cases[] = {
        {"de_DE.UTF-8", {"Apfel.mp3", "Äpfel.mp3", "Banane.mp3", "Zebra.mp3"}},
        {"sv_SE.UTF-8", {"Apfel.mp3", "Banane.mp3", "Zebra.mp3", "Äpfel.mp3"}},
        {"C", {"apple.mp3", "Banane.mp3", "Zebra.mp3"}},
    };
    for (const Case& c : cases) {
        setenv("LC_ALL", c.locale, 1);
        platform::culture::Collator::FromEnvironment();
        for (const std::string& file : platform::storage::FileSystem::ListFiles(MusicDataManager::SONGS_FOLDER())) {
            platform::storage::FileSystem::Remove(file);
        }
        for (const std::string& name : c.ascending) Add({name.c_str()});
        settings->SortItemType = 0;  // each language's press of Name is a first press
        MusicHome& home = Open();
        home.OrderIndex(1);
        EXPECT_EQ(Names(home), c.ascending) << c.locale;
    }
}

TEST_F(MenuSceneTest, OnlyTheRowsInSightAreBuiltAndScrollingRebindsThem) {
    MusicHome& home = OpenSongsByName(40);
    platform::ui::ListView* list = &SongList();
    auto rows = list->VisibleRows();
    ASSERT_EQ(rows.size(), 8u);
    EXPECT_EQ(Shown(rows.front().first), "Song00.mp3");
    const platform::Object* firstRowObject = rows.front().first;
    // A wheel turn down by three rows, as the window reports it.
    pendingScroll = {0.0f, -180.0f};
    Frames(1);
    rows = list->VisibleRows();
    ASSERT_EQ(rows.size(), 8u);
    EXPECT_EQ(rows.front().first, firstRowObject);  // the same row object, now showing another song
    EXPECT_EQ(Shown(rows.front().first), "Song03.mp3");
    home.ScrollToBottom();
    Frames(1);
    EXPECT_EQ(Shown(list->VisibleRows().back().first), "Song39.mp3");
}

// The rows in sight are a few objects shown over the songs' data: a tap far down a long list, or
// after a sort or a search moved the songs under the same objects, reaches the song shown there.
TEST_F(MenuSceneTest, ATapReachesTheSongShownThereAfterScrollingFarSortingAndSearching) {
    for (int i = 0; i < 200; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "Song%03d.mp3", i);
        Add({name});
    }
    MusicHome& home = Open();
    home.OrderIndex(1);  // A to Z
    Frames(1);
    platform::ui::ListView& list = SongList();
    const auto tapName = [&](size_t place) {
        const auto rows = list.VisibleRows();
        EXPECT_GT(rows.size(), place);
        if (rows.size() <= place) return std::string("no row");
        rows[place].first->GetComponent<spectrail::MusicRowView>()->NameClick();
        return home.selectSong ? home.selectSong->song_name() : std::string("nothing selected");
    };
    // 150 rows down by the wheel, 60 points a row.
    for (int turn = 0; turn < 30; ++turn) {
        pendingScroll = {0.0f, -300.0f};
        Frames(1);
    }
    EXPECT_EQ(Shown(list.VisibleRows().front().first), "Song150.mp3");
    EXPECT_EQ(tapName(2), "Song152.mp3");
    home.Home();
    // Name again: now Z to A, from the top; the selection stays the song it was.
    home.OrderIndex(1);
    Frames(1);
    EXPECT_EQ(home.selectSong->song_name(), "Song152.mp3");
    EXPECT_EQ(Shown(list.VisibleRows().front().first), "Song199.mp3");
    EXPECT_EQ(tapName(1), "Song198.mp3");
    home.Home();
    // Only the matches take places, in the sort's order; no match shows the line that says so.
    home.SearchSongs("SONG10");
    Frames(1);
    std::vector<std::string> shown;
    for (const auto& row : list.VisibleRows()) shown.push_back(Shown(row.first));
    EXPECT_EQ(shown, (std::vector<std::string>{"Song109.mp3", "Song108.mp3", "Song107.mp3", "Song106.mp3",
                                               "Song105.mp3", "Song104.mp3", "Song103.mp3", "Song102.mp3"}));
    EXPECT_EQ(home.ShownRows().size(), 10u);  // Song100 to Song109
    EXPECT_EQ(tapName(7), "Song102.mp3");
    home.Home();
    EXPECT_FALSE(home.noMatch->ActiveSelf());
    home.SearchSongs("nothing like it");
    Frames(1);
    EXPECT_TRUE(list.VisibleRows().empty());
    EXPECT_TRUE(home.noMatch->ActiveSelf());
    home.SearchSongs("");
    Frames(1);
    EXPECT_EQ(home.ShownRows().size(), 200u);
    EXPECT_EQ(Shown(list.VisibleRows().front().first), "Song199.mp3");
    EXPECT_FALSE(home.noMatch->ActiveSelf());
}

TEST_F(MenuSceneTest, FocusSteppingPastTheLastRowInSightScrollsAndFollows) {
    MusicHome& home = OpenSongsByName(20);
    platform::ui::ListView* list = &SongList();
    auto* router = engine.GetServices().Get<platform::ui::ButtonInput>();
    ASSERT_NE(router, nullptr);
    // The name button of the last row in sight, as the arrows would have reached it.
    platform::Object* lastRow = list->VisibleRows().back().first;
    platform::ui::Button* name =
        lastRow->GetTransform().Children()[2]->GetObject().GetComponent<platform::ui::Button>();
    ASSERT_NE(name, nullptr);
    router->SetFocus(name);
    Frames(1);
    pendingDown = true;
    Frames(1);
    const auto rows = list->VisibleRows();
    EXPECT_EQ(Shown(rows.front().first), "Song01.mp3");
    EXPECT_EQ(Shown(rows.back().first), "Song08.mp3");
    EXPECT_EQ(router->Focused(), name);  // the same button, now on the next song
    name->Click();
    EXPECT_EQ(home.selectSong->song_name(), "Song08.mp3");
}

// Loading covers and clips for real: files decoded by the file requests' worker threads,
// completed on the main thread as frames go by.
namespace {

class MenuLoadingTest : public MenuSceneTest {
protected:
    // Runs frames (giving the workers real time) until `done` or about five seconds.
    template <class Done>
    bool RunUntil(Done done) {
        for (int i = 0; i < 500 && !done(); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            Frames(1);
        }
        return done();
    }
    // A real audio file under a name of the test's choice, since the three-byte stubs that Add
    // writes cannot be decoded.
    std::string Copy(const std::string& fixture, const std::string& name) {
        return music.Write(name, TempFolder::Read(std::string(SPECTRAIL_SOURCE_DIR) + "/tests/fixtures/" + fixture));
    }
    void AddSongWithCover(const std::string& name, const std::string& cover) {
        MusicData d;
        d.song_path = Copy("audio/tone_1khz.mp3", name);
        d.cover = cover;
        d.song_added = 5;
        ASSERT_TRUE(MusicDataManager::SaveSong(d, true));
    }
    bool InGame() { return engine.ActiveScene() == spectrail::GAME_SCENE; }
};

}  // namespace

TEST_F(MenuLoadingTest, PlayLoadsTheClipBehindThePanelAndOpensTheGame) {
    // Spaces and letters outside ASCII travel percent-encoded and arrive as the same path.
    AddSongWithCover("Mý Sóng 東.mp3", "");
    MusicHome& home = Open();
    MusicItem& row = RowNamed(home, "Mý Sóng 東.mp3");
    const std::string path = row.musicData()->song_path;
    std::vector<std::string> delivered;
    struct Listener {
        std::vector<std::string>* out;
        void On(spectrail::MusicItemEvent&, const spectrail::MusicItemEvent::ClipLoadedArgs& a) {
            out->push_back(a.clip ? a.path : "no clip");
        }
    } listener{&delivered};
    const spectrail::EventConnection clips =
        spectrail::MusicItemEvent::I()->OnClipLoadedEvent.Subscribe<&Listener::On>(&listener);
    row.SongNameClick();
    const int64_t before = platform::storage::DateTime::NowTicks();
    home.PlayClick();
    platform::Object* panel = engine.Find("LoadingPanel");
    ASSERT_TRUE(RunUntil([&] { return panel->ActiveSelf(); }));  // after the 0.1 s pause
    ASSERT_TRUE(RunUntil([&] { return InGame(); })) << ::testing::PrintToString(platform::Log::Lines());
    EXPECT_EQ(delivered, std::vector<std::string>{path});
    auto& assets = *spectrail::GameAssets::I();
    ASSERT_NE(assets.Music, nullptr);
    EXPECT_EQ(assets.MusicData->song_path, path);
    std::string saved;
    ASSERT_TRUE(
        platform::storage::FileSystem::ReadText(MusicDataManager::SONGS_FOLDER() + "Mý Sóng 東.mp3.json", saved));
    EXPECT_GE(MusicData::FromJson(saved)->song_lastplayed, before);
}

// The selected song's preview, heard through a voice of its own: from about the middle of the
// clip with a rising volume, at the music volume, switched by another selection, ended by itself
// after its ten seconds, and silent before the game's own copies of the song start.
TEST_F(MenuLoadingTest, ASelectedSongPreviewsItsMiddleAtTheMusicVolumeUntilPlay) {
    const int rate = host.GetMixer().SampleRate();
    for (auto [name, seconds] : {std::pair{"Long.wav", 30}, std::pair{"Short.wav", 20}}) {
        MusicData d;
        d.song_path = music.Write(name, "");
        audiotest::WriteBytes(
            d.song_path, audiotest::Wav(audiotest::Sine(440.0, 0.5, rate, int64_t{seconds} * rate, 1), 1, rate, 1, 16));
        d.song_added = 5;
        ASSERT_TRUE(MusicDataManager::SaveSong(d, true));
    }
    MusicHome& home = Open();
    spectrail::SongPreview* preview = home.songPreview.Get();
    ASSERT_NE(preview, nullptr);
    auto heard = [&] { return preview->Source() && preview->Source()->IsPlaying(); };

    RowNamed(home, "Long.wav").SongNameClick();
    ASSERT_TRUE(RunUntil(heard)) << ::testing::PrintToString(platform::Log::Lines());
    const platform::audio::AudioSource* voice = preview->Source();
    EXPECT_EQ(voice->GetBus(), platform::audio::Bus::Master);
    EXPECT_EQ(preview->StartFrame(), int64_t{10} * rate);  // 15 s in, less half the preview
    EXPECT_NEAR(static_cast<double>(voice->TimeSamples()), 10.0 * rate, 0.5 * rate);
    std::vector<float> rising;
    for (int i = 0; i < 20; ++i) {
        Frames(1);
        rising.push_back(voice->Volume());
    }
    EXPECT_TRUE(std::is_sorted(rising.begin(), rising.end()));
    EXPECT_GT(rising.back(), rising.front());
    EXPECT_LT(rising.back(), 1.0f);
    Frames(60);  // past the fade in
    EXPECT_FLOAT_EQ(voice->Volume(), 1.0f);
    settings->Player().SetMusicVolume(0.25f);
    Frames(1);
    EXPECT_FLOAT_EQ(voice->Volume(), 0.25f);

    // Another song: the first one's voice is let go at once and the new one starts at its middle.
    RowNamed(home, "Short.wav").SongNameClick();
    EXPECT_EQ(preview->Source(), nullptr);
    ASSERT_TRUE(RunUntil(heard));
    voice = preview->Source();
    EXPECT_EQ(voice->Clip()->Frames(), int64_t{20} * rate);
    EXPECT_NEAR(static_cast<double>(voice->TimeSamples()), 5.0 * rate, 0.5 * rate);
    // It ends by itself, fading out over its last second.
    float before = 1.0f;
    while (preview->Source() && voice->TimeSamples() < int64_t{14} * rate) Frames(1);
    for (int i = 0; i < 50 && preview->Source(); ++i) {
        Frames(1);
        if (!preview->Source()) break;
        EXPECT_LE(voice->Volume(), before);
        before = voice->Volume();
    }
    EXPECT_LT(before, 0.25f);
    ASSERT_TRUE(RunUntil([&] { return preview->Source() == nullptr; }));

    // Play: the preview of the song selected again stops before the game's copies start, and the
    // game loads its own clip of the song.
    RowNamed(home, "Short.wav").SongNameClick();
    ASSERT_TRUE(RunUntil(heard));
    const auto previewClip = preview->Source()->Clip();
    home.PlayClick();
    EXPECT_EQ(preview->Source(), nullptr);
    ASSERT_TRUE(RunUntil([&] { return InGame(); })) << ::testing::PrintToString(platform::Log::Lines());
    ASSERT_NE(spectrail::GameAssets::I()->Music, nullptr);
    EXPECT_NE(spectrail::GameAssets::I()->Music, previewClip);
    EXPECT_EQ(engine.Find("SongPreview"), nullptr);  // left with the menu
}

// Back on the play box, or Escape closing it, ends the preview too.
TEST_F(MenuLoadingTest, ClosingThePlayBoxEndsThePreview) {
    AddSongWithCover("Tone.mp3", "");
    MusicHome& home = Open();
    spectrail::SongPreview* preview = home.songPreview.Get();
    auto heard = [&] { return preview->Source() && preview->Source()->IsPlaying(); };
    RowNamed(home, "Tone.mp3").SongNameClick();
    ASSERT_TRUE(RunUntil(heard)) << ::testing::PrintToString(platform::Log::Lines());
    engine.Find("BackButton")->GetComponent<platform::ui::Button>()->Click();
    EXPECT_EQ(preview->Source(), nullptr);
    RowNamed(home, "Tone.mp3").SongNameClick();
    ASSERT_TRUE(RunUntil(heard));
    home.playBox->SetActive(false);  // as the Escape key closes it
    Frames(1);
    EXPECT_EQ(preview->Source(), nullptr);
}

// A song past the mixer's streaming length is checked on the request's worker (opened, its format
// and exact length read) and reaches the game as a streamed clip of the whole-clip length.
TEST_F(MenuLoadingTest, ALongSongReachesTheGameAsAStreamedClipOfItsExactLength) {
    host.GetMixer().SetStreamAfterSeconds(1.0);  // the 3 s tone counts as long
    AddSongWithCover("Long.mp3", "");
    MusicHome& home = Open();
    MusicItem& row = RowNamed(home, "Long.mp3");
    const std::string path = row.musicData()->song_path;
    row.SongNameClick();
    home.PlayClick();
    ASSERT_TRUE(RunUntil([&] { return InGame(); })) << ::testing::PrintToString(platform::Log::Lines());
    const auto& music = spectrail::GameAssets::I()->Music;
    ASSERT_NE(music, nullptr);
    EXPECT_TRUE(music->Streams());
    const auto whole = platform::audio::AudioClip::LoadFile(path, host.GetMixer().SampleRate());
    ASSERT_NE(whole, nullptr);
    EXPECT_FALSE(whole->Streams());
    EXPECT_EQ(music->Frames(), whole->Frames());
}

TEST_F(MenuLoadingTest, ASongWhoseFileWentAwayFailsCleanlyAndTheListStillLoads) {
    AddSongWithCover("Gone.mp3", "");
    AddSongWithCover("Stays.mp3", "");
    MusicHome& home = Open();
    MusicItem& gone = RowNamed(home, "Gone.mp3");
    gone.SongNameClick();
    ASSERT_TRUE(platform::storage::FileSystem::Remove(gone.musicData()->song_path));
    platform::Log::Clear();
    home.PlayClick();
    platform::Object* panel = engine.Find("LoadingPanel");
    ASSERT_TRUE(RunUntil([&] { return platform::Log::Lines().size() == 1; }));
    Frames(10);
    EXPECT_FALSE(InGame());
    EXPECT_TRUE(panel->ActiveSelf());  // up until the player cancels
    EXPECT_EQ(platform::Log::Lines().size(), 1u);
    EXPECT_NE(platform::Log::Lines()[0].find("Gone.mp3"), std::string::npos) << platform::Log::Lines()[0];
    std::string saved;
    ASSERT_TRUE(platform::storage::FileSystem::ReadText(MusicDataManager::SONGS_FOLDER() + "Gone.mp3.json", saved));
    EXPECT_EQ(MusicData::FromJson(saved)->song_lastplayed, 0);
    engine.Find("CancelButton")->GetComponent<platform::ui::Button>()->Click();
    EXPECT_FALSE(panel->ActiveSelf());
    home.RefrestMusicList();
    EXPECT_EQ(Names(home), std::vector<std::string>{"Stays.mp3"});
    // Not a silent vanish: one line says so, once, and fades.
    platform::ui::Text* notice = home.noticeText.Get();
    ASSERT_NE(notice, nullptr);
    EXPECT_TRUE(notice->GetObject().ActiveSelf());
    EXPECT_EQ(notice->GetText(), "Gone.mp3 was removed from the list: its file is gone");
    Frames(static_cast<int>(MusicHome::NOTICE_SECONDS * 60.0f) + 30);
    EXPECT_FALSE(notice->GetObject().ActiveSelf());
    home.RefrestMusicList();
    EXPECT_FALSE(notice->GetObject().ActiveSelf()) << "told again";
    EXPECT_EQ(MusicHome::GoneLine({"a.mp3", "b.mp3", "c.mp3"}),
              "a.mp3 and 2 more were removed from the list: their files are gone");
}

TEST_F(MenuLoadingTest, CancellingWhileLoadingNeverOpensTheGame) {
    AddSongWithCover("Song.mp3", "");
    MusicHome& home = Open();
    RowNamed(home, "Song.mp3").SongNameClick();
    home.PlayClick();
    platform::Object* panel = engine.Find("LoadingPanel");
    // Waiting for the panel makes the cancel come after the pause, with the loading under way.
    ASSERT_TRUE(RunUntil([&] { return panel->ActiveSelf(); }));
    engine.Find("LoadingPanel")->GetComponent<spectrail::SongLoader>()->Cencel();
    EXPECT_FALSE(panel->ActiveSelf());
    // Half a second of real time lets the worker finish; a clip that arrives after the cancel has
    // to be dropped.
    for (int i = 0; i < 50; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        Frames(1);
    }
    EXPECT_FALSE(InGame());
    EXPECT_FALSE(panel->ActiveSelf());
}

TEST_F(MenuLoadingTest, PlayBoxShowsTheNewestSelectionsCoverAndKeepsItsPictureOnAFailure) {
    const std::string images = std::string(SPECTRAIL_SOURCE_DIR) + "/tests/fixtures/images/";
    AddSongWithCover("Red.mp3", images + "red_over_blue.png");
    AddSongWithCover("Green.mp3", images + "green.jpg");
    AddSongWithCover("Broken.mp3", images + "not_an_image.png");
    MusicHome& home = Open();
    RowNamed(home, "Red.mp3").SongNameClick();
    RowNamed(home, "Green.mp3").SongNameClick();  // before Red's cover arrives
    ASSERT_TRUE(RunUntil([&] { return home.songCoverImg->TextureData() != nullptr; }));
    Frames(20);
    const auto green = home.songCoverImg->TextureData();
    ASSERT_NE(green, nullptr);
    EXPECT_EQ(green->Width(), 16);  // green.jpg; red_over_blue.png is 4 wide
    RowNamed(home, "Broken.mp3").SongNameClick();
    // The selection's own line is not the failure's: wait for the picture's, then count.
    platform::Log::Clear();
    ASSERT_TRUE(RunUntil([&] { return !platform::Log::Lines().empty(); }));
    Frames(5);
    EXPECT_EQ(platform::Log::Lines().size(), 1u) << ::testing::PrintToString(platform::Log::Lines());
    EXPECT_NE(platform::Log::Lines().front().find("not_an_image.png"), std::string::npos);
    EXPECT_EQ(home.songCoverImg->TextureData(), green);  // the previous song's picture stays
}

// The row shows the best at the difficulty the player has chosen, and follows the choice; a song
// with no bests kept yet shows its record's best at every difficulty.
TEST_F(MenuSceneTest, TheRowsShowTheBestAtTheChosenDifficulty) {
    Add({"Old.mp3", 777});
    Add({"Played.mp3", 900});
    MusicData played;
    played.song_path = music.Path() + "Played.mp3";
    played.song_added = 1;
    spectrail::SongBests bests;
    bests.Offer(GameSettings::Diff::HARD, 900, 87.5f, 5);
    bests.Offer(GameSettings::Diff::MEDIUM, 400, 50.0f, 6);
    ASSERT_TRUE(bests.Save(played));
    MusicHome& home = Open();
    home.OrderIndex(1);
    home.OrderIndex(1);  // by name: Old, Played
    const auto shown = [&](const char* name) {
        for (const auto& o : engine.Objects()) {
            auto* view = o->GetComponent<spectrail::MusicRowView>();
            if (!view || !o->ActiveInHierarchy() || view->nameText->GetText() != name) continue;
            return view->scoreText->GetText() + " " + view->percentText->GetText();
        }
        return std::string("no row");
    };
    const struct {
        const char* button;
        const char* played;
    } choices[] = {
        {"DiffHARD", "900 87.50%"}, {"DiffMEDIUM", "400 50.00%"}, {"DiffEXPERT", "- -"}, {"DiffHARD", "900 87.50%"}};
    for (const auto& c : choices) {
        ASSERT_TRUE(engine.Find(c.button)->GetComponent<platform::ui::Button>()->Click());
        Frames(1);
        EXPECT_EQ(shown("Played.mp3"), c.played) << c.button;
        EXPECT_EQ(shown("Old.mp3"), "777 -") << c.button;
    }
}

// With no way to open a browser, Help shows the page's text in a panel of its own, a page a
// heading, with the page's path; Escape closes it before anything asks to quit.
TEST_F(MenuSceneTest, HelpWithoutABrowserShowsThePagesTextAndEscapeClosesIt) {
    Open();
    engine.GetServices().Provide<platform::url::UrlOpener>(nullptr);
    engine.Find("HelpButton")->GetComponent<platform::ui::Button>()->Click();
    auto* help = engine.Find("HelpPanel")->GetComponent<spectrail::HelpPanel>();
    ASSERT_TRUE(help->Shown());
    ASSERT_GT(help->Pages(), 1);
    EXPECT_FALSE(help->bodyText->GetText().empty());
    EXPECT_EQ(help->pageText->GetText(), "1 / " + std::to_string(help->Pages()));
    EXPECT_NE(help->pathText->GetText().find("index.html"), std::string::npos) << help->pathText->GetText();
    help->Next();
    EXPECT_EQ(help->Page(), 1);
    EXPECT_NE(help->bodyText->GetText().find("Controls"), std::string::npos);
    engine.AddHook(platform::Engine::Stage::Input, [this, once = true]() mutable {
        engine.GetInput().SetKey(platform::Key::Escape, once);
        once = false;
    });
    Frames(2);
    EXPECT_FALSE(help->Shown());
    EXPECT_FALSE(engine.Find("QuitDialogPanel")->ActiveSelf());
}
