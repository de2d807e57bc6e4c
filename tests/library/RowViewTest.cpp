// The reused row objects of the song list and the album browser: a row copies its item in only
// when it shows another item or the item changed, skips the labels the scene left out, and a tap
// reaches the bound item only while that item lives.
#include "library/RowView.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/MusicData.h"
#include "library/AlbumRowView.h"
#include "library/MusicItemEvent.h"
#include "library/MusicRowView.h"
#include "platform/ui/Text.h"
#include "support/EngineFixture.h"

using spectrail::AlbumItem;
using spectrail::AlbumRowView;
using spectrail::EventConnection;
using spectrail::MusicData;
using spectrail::MusicItem;
using spectrail::MusicItemEvent;
using spectrail::MusicRowView;

namespace {

struct RowViewTest : spectrail::testing::EngineFixture {
    platform::ui::Text& Label() { return Make<platform::ui::Text>("label"); }
    // A song row as the list holds it: shared, no scene object.
    MusicItem& Song(const std::string& path) {
        MusicItem& item = *songs.emplace_back(std::make_shared<MusicItem>());
        auto record = std::make_shared<MusicData>();
        record->song_path = path;
        record->song_length = 61.0f;
        item.InitItem(record);
        return item;
    }
    AlbumItem& DeviceSong(const std::string& path) {
        AlbumItem& item = Make<AlbumItem>("album item");
        spectrail::AlbumData data;
        data.Song_Path = path;
        data.Artis = "Band";
        item.setup(data);
        return item;
    }
    std::vector<std::shared_ptr<MusicItem>> songs;
};

}  // namespace

TEST_F(RowViewTest, ARowCopiesItsItemOnlyWhenItShowsAnotherOrTheItemChanged) {
    MusicRowView& view = Make<MusicRowView>("row");
    platform::ui::Text& name = Label();
    platform::ui::Text& length = Label();
    view.nameText = &name;
    view.lengthText = &length;  // the other labels and both images are left out
    MusicItem& intro = Song("/music/Intro.mp3");
    MusicItem& outro = Song("/music/Outro.mp3");

    view.Bind(intro);
    EXPECT_EQ(name.GetText(), "Intro.mp3");
    EXPECT_EQ(length.GetText(), intro.lengthText());
    EXPECT_EQ(view.Bound(), &intro);
    // Written over behind the row's back: binding the unchanged item again leaves it be.
    name.SetText("scribbled");
    view.Bind(intro);
    EXPECT_EQ(name.GetText(), "scribbled");
    intro.Touch();
    view.Bind(intro);
    EXPECT_EQ(name.GetText(), "Intro.mp3");
    // Another item shows at once, even one whose revision matches the one shown before.
    name.SetText("scribbled");
    while (outro.Revision() < intro.Revision()) outro.Touch();
    ASSERT_EQ(outro.Revision(), intro.Revision());
    view.Bind(outro);
    EXPECT_EQ(name.GetText(), "Outro.mp3");
    EXPECT_EQ(view.Bound(), &outro);
}

TEST_F(RowViewTest, ATapReachesTheBoundItemOnlyWhileItLives) {
    std::vector<std::string> heard;
    struct Listener {
        std::vector<std::string>* heard;
        void On(MusicItemEvent&, const MusicItemEvent::AlbumClickArgs& a) { heard->push_back(a.AlbumData.Song_Path); }
    } listener{&heard};
    const EventConnection clicks = MusicItemEvent::I()->OnAlbumClickEvent.Subscribe<&Listener::On>(&listener);
    AlbumRowView& view = Make<AlbumRowView>("album row");
    platform::ui::Text& artist = Label();
    view.artistText = &artist;
    view.Click();  // bound to nothing yet
    EXPECT_TRUE(heard.empty());
    AlbumItem& song = DeviceSong("/music/First.mp3");
    view.Bind(song);
    EXPECT_EQ(artist.GetText(), "Band | ");
    view.Click();
    EXPECT_EQ(heard, std::vector<std::string>{"/music/First.mp3"});
    engine.Destroy(song.GetObject());
    Frames(1);
    EXPECT_EQ(view.Bound(), nullptr);
    view.Click();
    EXPECT_EQ(heard.size(), 1u);
}

TEST_F(RowViewTest, ATapReachesASongRowOnlyWhileTheListStillHoldsIt) {
    std::vector<std::string> heard;
    struct Listener {
        std::vector<std::string>* heard;
        void On(MusicItemEvent&, const MusicItemEvent::SongNameArgs& a) { heard->push_back(a.musicData->song_name()); }
    } listener{&heard};
    const EventConnection names = MusicItemEvent::I()->OnSongNameEvent.Subscribe<&Listener::On>(&listener);
    MusicRowView& view = Make<MusicRowView>("row");
    view.Bind(Song("/music/Intro.mp3"));
    view.NameClick();
    EXPECT_EQ(heard, std::vector<std::string>{"Intro.mp3"});
    songs.clear();  // the list was built again
    EXPECT_EQ(view.Bound(), nullptr);
    view.NameClick();
    EXPECT_EQ(heard.size(), 1u);
}
