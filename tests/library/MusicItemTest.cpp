// MusicItem and MusicItemEvent: what a row shows for a record in a culture (dashes for no score,
// no percentage, never played; lengths rounded to the millisecond; grouped scores; dates), the
// favourite colours, and the bus's raise rule (nothing without handlers, subscription order).
#include "library/MusicItem.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/MusicData.h"
#include "library/MusicItemEvent.h"
#include "platform/culture/Culture.h"
#include "platform/storage/DateTime.h"
#include "support/EngineFixture.h"

using platform::storage::DateTime;
using spectrail::EventConnection;
using spectrail::MusicData;
using spectrail::MusicItem;
using spectrail::MusicItemEvent;

namespace {

// The culture is a setting of the whole process, so each test starts from en_US and TearDown puts
// back the one from the environment for whatever runs next.
struct MusicItemTest : spectrail::testing::EngineFixture {
    void SetUp() override { platform::culture::Culture::Set("en_US"); }
    void TearDown() override { platform::culture::Culture::FromEnvironment(); }

    // A row as the list holds it: shared, no scene object.
    MusicItem& NewRow() { return *rows.emplace_back(std::make_shared<MusicItem>()); }
    // The row gets its own copy of the record, so later changes to the caller's MusicData do not
    // reach it. Tests that want to change the row's record go through musicData().
    MusicItem& Row(const MusicData& record) {
        MusicItem& row = NewRow();
        row.InitItem(std::make_shared<MusicData>(record));
        return row;
    }
    // Score, percentage, last play, title and the favourite flag keep their defaults; a test sets
    // those it is about.
    static MusicData Record() {
        MusicData d;
        d.song_path = "/music/Intro.mp3";
        d.song_added = DateTime::FromCivil(2024, 3, 5, 21, 30, 0);
        d.song_length = 215.399f;
        return d;
    }
    // Holds pointers, so the references handed out by NewRow and Row stay valid when the vector
    // grows: the pointers move, the items stay where they are.
    std::vector<std::shared_ptr<MusicItem>> rows;
};

}  // namespace

TEST_F(MusicItemTest, ShowsTheRecordsFieldsInTheCurrentCulture) {
    struct Case {
        const char* culture;
        int32_t score;
        float percent;
        int64_t lastPlayed;
        const char* scoreText;
        const char* percentText;
        const char* lastPlayedText;
        const char* addedText;
    };
    const int64_t played = DateTime::FromCivil(2025, 12, 31, 23, 59, 59);
    // A score of -1, a percentage of -1 and a last play of 0 mean that there is none. A score of 0
    // also shows a dash, but a percentage of 0 is a real result and shows as "0.00%". Dates put
    // the day first in both cultures, with the separator of each.
    const Case cases[] = {
        {"en_US", -1, -1.0f, 0, "-", "-", "-", "05/03/24"},
        {"en_US", 0, 0.0f, played, "-", "0.00%", "31/12/25", "05/03/24"},
        {"en_US", 1, 87.5f, played, "1", "87.50%", "31/12/25", "05/03/24"},
        {"en_US", 1234567, 100.0f, played, "1,234,567", "100.00%", "31/12/25", "05/03/24"},
        {"de_DE", 1234567, 87.5f, played, "1.234.567", "87,50%", "31.12.25", "05.03.24"},
    };
    for (const Case& c : cases) {
        // Set before the row is made and left alone until its texts have been read, so both happen
        // under the same culture.
        platform::culture::Culture::Set(c.culture);
        MusicData d = Record();
        d.song_score = c.score;
        d.song_percent = c.percent;
        d.song_lastplayed = c.lastPlayed;
        const MusicItem& row = Row(d);
        EXPECT_EQ(row.nameText, "Intro.mp3");
        // 215.399 s is 3 minutes and 35.399 s; the rest below a second is dropped, whatever the
        // culture.
        EXPECT_EQ(row.lengthText(), "03:35");
        EXPECT_EQ(row.scoreText(), c.scoreText) << c.culture << " " << c.score;
        EXPECT_EQ(row.percentText(), c.percentText) << c.culture << " " << c.percent;
        EXPECT_EQ(row.lastPlayedText(), c.lastPlayedText) << c.culture;
        EXPECT_EQ(row.addedText(), c.addedText) << c.culture;
    }
}

TEST_F(MusicItemTest, LengthRoundsToTheMillisecondAndMinutesNeverWrap) {
    struct Case {
        float seconds;
        const char* text;
    };
    // The length is first rounded to whole milliseconds and then cut to whole seconds: 59.9996
    // becomes 60000 ms and "01:00", 59.9994 becomes 59999 ms and "00:59". Minutes run past 59
    // without an hour part, so 7500 s is "125:00".
    const Case cases[] = {
        {59.9996f, "01:00"}, {59.9994f, "00:59"}, {215.399f, "03:35"}, {4505.0f, "75:05"},
        {7500.0f, "125:00"}, {0.0f, "00:00"},     {45.001f, "00:45"},
    };
    for (const Case& c : cases) EXPECT_EQ(MusicItem::LengthText(c.seconds), c.text) << c.seconds;
}

TEST_F(MusicItemTest, FavouriteIconTakesTheColourOfTheFlag) {
    MusicItem& row = NewRow();
    // Both colours have to be there before InitItem, which copies one of them into favImg.
    row.favColor = {1.0f, 0.8f, 0.1f, 1.0f};
    row.none_favColor = {0.3f, 0.3f, 0.3f, 1.0f};
    MusicData d = Record();
    d.favorite = true;
    row.InitItem(std::make_shared<MusicData>(d));
    EXPECT_EQ(row.favImg, row.favColor);
    const uint64_t before = row.Revision();
    // The flag lives in the shared record and the colour in the row; SetFavorite carries the one
    // over to the other.
    row.musicData()->favorite = false;
    row.SetFavorite();
    EXPECT_EQ(row.favImg, row.none_favColor);
    // A row view copies a bound item again only when its revision has moved, so a new colour under
    // the old revision would not reach the screen.
    EXPECT_GT(row.Revision(), before);
}

TEST_F(MusicItemTest, TapsRaiseTheirEventsWithTheRowAndItsSharedRecord) {
    MusicItem& row = Row(Record());
    std::vector<std::string> heard;
    struct Listener {
        std::vector<std::string>* heard;
        MusicItem* row;
        void Name(MusicItemEvent&, const MusicItemEvent::SongNameArgs& a) {
            // Compares addresses: the handler must get this very row, and in Fav the very record
            // the row holds, not an equal copy. A handler that changes the record then changes
            // what the row shows.
            heard->push_back(a.musicItem == row ? "name:" + a.musicData->song_name() : "wrong row");
        }
        void Fav(MusicItemEvent&, const MusicItemEvent::FavoriteArgs& a) {
            heard->push_back(a.musicData == row->musicData() ? "fav" : "wrong record");
        }
    } listener{&heard, &row};
    // The connections are declared after the listener, so they are destroyed before the object
    // they point to.
    const EventConnection names = MusicItemEvent::I()->OnSongNameEvent.Subscribe<&Listener::Name>(&listener);
    const EventConnection favourites = MusicItemEvent::I()->OnFavoriteEvent.Subscribe<&Listener::Fav>(&listener);
    row.SongNameClick();
    row.FavClick();
    EXPECT_EQ(heard, (std::vector<std::string>{"name:Intro.mp3", "fav"}));
}

TEST_F(MusicItemTest, RaisingWithoutHandlersMakesNothingAndHandlersRunInOrder) {
    MusicItemEvent& bus = *MusicItemEvent::I();
    // Raised with nobody subscribed. The counter below shows that no argument record was built for
    // either call, so raising an unheard event costs no allocation of arguments.
    MusicItemEvent::ClipLoaded(nullptr, "/a.mp3");
    MusicItemEvent::SongName(nullptr, nullptr);
    EXPECT_EQ(bus.ArgumentRecordsMade(), 0);
    std::vector<std::string> order;
    struct Handler {
        std::vector<std::string>* order;
        std::string name;
        void On(MusicItemEvent& sender, const MusicItemEvent::ClipLoadedArgs& a) {
            // Each handler also checks its sender: a colon marks the one bus, a question mark
            // would show that something else was passed.
            order->push_back(name + (&sender == MusicItemEvent::I() ? ":" : "?") + a.path);
        }
    } first{&order, "first"}, second{&order, "second"};
    const EventConnection toFirst = bus.OnClipLoadedEvent.Subscribe<&Handler::On>(&first);
    const EventConnection toSecond = bus.OnClipLoadedEvent.Subscribe<&Handler::On>(&second);
    MusicItemEvent::ClipLoaded(nullptr, "/My Song.mp3");
    EXPECT_EQ(order, (std::vector<std::string>{"first:/My Song.mp3", "second:/My Song.mp3"}));
    // Both handlers were served from one argument record; it is made per raise, not per handler.
    EXPECT_EQ(bus.ArgumentRecordsMade(), 1);
}

TEST_F(MusicItemTest, TheBusComesFromItsTemplateAndASecondCopyDestroysItself) {
    int made = 0;
    // Registered before the first call of I(), which looks for this template when there is no bus
    // yet. The counter tells a newly made bus from one found again.
    engine.GetResources().Register(MusicItemEvent::TEMPLATE_NAME, [&made](platform::Engine& e) -> platform::Object& {
        ++made;
        platform::Object& o = e.CreateObject(MusicItemEvent::TEMPLATE_NAME);
        o.AddComponent<MusicItemEvent>();
        return o;
    });
    MusicItemEvent& bus = *MusicItemEvent::I();
    EXPECT_EQ(made, 1);
    EXPECT_EQ(MusicItemEvent::I(), &bus);
    // A second component finds the bus already there and has its own object destroyed; the first
    // stays the one I() returns.
    MusicItemEvent& copy = Make<MusicItemEvent>("copy");
    EXPECT_TRUE(copy.GetObject().IsDestroyed());
    EXPECT_EQ(MusicItemEvent::I(), &bus);
    // The object goes during the next frame, so the reference to the bus must not be used from
    // here on. The following I() finds none and asks the template again.
    engine.Destroy(bus.GetObject());
    Frames(1);
    MusicItemEvent::I();  // the next scene's bus
    EXPECT_EQ(made, 2);
}

// The row names a song by its title (and artist) where the tags hold one, by its file name where
// not; the search looks in title, artist, album and file name alike.
TEST_F(MusicItemTest, ShowsTheTitleWhereThereIsOneAndSearchesEveryName) {
    MusicData titled = Record();
    titled.title = "Midnight Lanes";
    titled.artist = "The Band";
    titled.album = "Night Drive";
    MusicData titleOnly = Record();
    titleOnly.title = "Solo";
    // Title and artist are joined by " - "; with no artist the separator is left out too, as the
    // next line shows.
    EXPECT_EQ(Row(titled).nameText, "Midnight Lanes - The Band");
    EXPECT_EQ(Row(titleOnly).nameText, "Solo");
    EXPECT_EQ(Row(Record()).nameText, "Intro.mp3");
    // The search text is expected in lower case already, while the names are matched whatever
    // their case. "intro.mp3" finds the titled row as well, although its file name is not what it
    // shows, and an empty text matches every row.
    const struct {
        const char* lowered;
        bool titledMatches, plainMatches;
    } cases[] = {{"midnight", true, false}, {"band", true, false}, {"night drive", true, false},
                 {"intro.mp3", true, true}, {"", true, true},      {"nowhere", false, false}};
    MusicItem& a = Row(titled);
    MusicItem& b = Row(Record());
    for (const auto& c : cases) {
        EXPECT_EQ(a.Matches(c.lowered), c.titledMatches) << c.lowered;
        EXPECT_EQ(b.Matches(c.lowered), c.plainMatches) << c.lowered;
    }
}
