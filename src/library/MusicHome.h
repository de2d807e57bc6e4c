// MusicHome: the menu's song list screen. One row (data, not a scene object) per stored song
// record, sorted by one of
// seven keys (favourite, name, length, score, percentage, added, last played) in the direction
// kept in GameSettings; a tap on a name selects the song and opens the play box with its name
// and cover and plays its preview; play loads the clip behind the loading panel and opens the game scene. It also
// toggles favourites and removes the selected song. Depends on the record store, the rows and
// their event bus, the loading panel, GameSettings and GameAssets.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/EventConnection.h"
#include "library/MusicItemEvent.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Coroutine.h"
#include "platform/engine/Ref.h"
#include "platform/ui/Texture.h"

namespace platform {
class Object;
}
namespace platform::ui {
class Image;
class InputField;
class ScrollRect;
class Text;
}  // namespace platform::ui

namespace spectrail {

class AlbumManager;
class MusicData;
class MusicItem;
class SimpleAndroidPerms;
class SongLoader;
class SongPreview;

class MusicHome : public platform::Behaviour {
public:
    // Makes one row (its colours); the scene supplies it.
    using RowTemplate = std::function<std::shared_ptr<MusicItem>()>;

    static constexpr int SORT_KEYS = 7;

    int gameSceneIndex = 1;
    platform::Ref<spectrail::SimpleAndroidPerms> SimpleAndroidPerms;
    platform::Ref<SongLoader> songLoader;
    // Plays a few seconds of the selected song until Play, Back or another song.
    platform::Ref<SongPreview> songPreview;
    platform::Ref<platform::Object> playBox;
    platform::Ref<platform::ui::Image> songCoverImg;
    std::shared_ptr<const platform::ui::Texture> coverTexture;
    platform::Ref<platform::ui::Text> songNameText;
    platform::Ref<platform::Object> addFirstSong;
    platform::Ref<platform::ui::ScrollRect> scrollRect;
    RowTemplate rowTemplate;
    platform::Ref<AlbumManager> albumManager;
    // The song list's search box, and the line that says when nothing matches it.
    platform::Ref<platform::ui::InputField> searchField;
    platform::Ref<platform::Object> noMatch;
    // One line at the foot of the list that tells the player of something that happened (a song
    // taken off the list, how to add songs later); it fades after NOTICE_SECONDS.
    platform::Ref<platform::ui::Text> noticeText;
    static constexpr float NOTICE_SECONDS = 6.0f;
    // The sort bar's captions, whose sorting one shows its direction ("Name ▲" reads A to Z).
    platform::Ref<platform::ui::Text> sortCaptions[SORT_KEYS];
    std::string sortNames[SORT_KEYS];
    // The list's position mark: a thumb that moves down a track of `scrollTrack` points beside
    // the rows, as long as the share of the list in sight; `screenHeight` turns points into the
    // thumb's place.
    platform::Ref<platform::ui::Image> scrollThumb;
    float scrollTrack = 0.0f;
    float screenHeight = 720.0f;
    std::shared_ptr<MusicData> selectSong;
    // The rows in load order, one per record.
    std::vector<std::shared_ptr<MusicItem>> MusicItemList;

    void Start() override;
    void Update() override;
    void Notify(const std::string& line);
    // The one line that says which songs left the list because their files are gone.
    static std::string GoneLine(const std::vector<std::string>& names);

    void OrderIndex(int index);
    // Sorts the rows again by the key and direction in use, where the list is scrolled to.
    void Resort();
    // The caption of a sort key with its direction mark when it is the key in use.
    static std::string SortCaption(const std::string& name, bool inUse, bool descending);
    void PlayClick();
    void RemoveSong();
    void Home();
    void StopPreview();
    void ScrollToTop();
    void ScrollToBottom();
    void ShowMusicSelector();
    // Shows only the rows whose song matches `text` (all of them for empty text).
    void SearchSongs(const std::string& text);

    void RefrestMusicList();
    void ShowSelector(bool show);
    void PlayNow(const std::shared_ptr<platform::audio::AudioClip>& clip);
    void LoadCover(const std::string& path);
    // Starts the cover of a row that has come into sight (once per row).
    void LoadRowCover(MusicItem& item);

    void I_OnSongNameEvent(MusicItemEvent& sender, const MusicItemEvent::SongNameArgs& args);
    void I_OnFavoriteEvent(MusicItemEvent& sender, const MusicItemEvent::FavoriteArgs& args);
    void I_OnClipLoadedEvent(MusicItemEvent& sender, const MusicItemEvent::ClipLoadedArgs& args);
    void I_OnAlbumClickEvent(MusicItemEvent& sender, const MusicItemEvent::AlbumClickArgs& args);
    void AddSong(AlbumData albumData);
    void SaveSongData(const AlbumData& albumData);

    // Every row in screen order (the sort's), those the search hides too.
    std::vector<MusicItem*> RowsOnScreen() const { return order_; }
    // The rows the list shows, top to bottom: those of RowsOnScreen that match the search.
    const std::vector<MusicItem*>& ShownRows() const { return shown_; }

private:
    // This object's subscriptions, which end with it.
    std::vector<EventConnection> subscriptions_;
    platform::Coroutine PlayNowLoadDelay();
    void Reselect();
    void SortRows(int index, bool descending);
    static void SortByName(std::vector<MusicItem*>& rows);
    void ShowSortMarks();
    void TellGone(const std::vector<MusicData>& gone);
    void ShowScrollPosition();
    void ShowMatches();

    // Grows with every play-box cover request: a cover that arrives after a newer one was asked
    // for is dropped, so the box never shows the previous song's picture over the chosen one.
    uint64_t coverTicket_ = 0;
    // MusicItemList in screen order, and the part of it the search lets through. Sorting and
    // searching reorder these, never scene objects.
    std::vector<MusicItem*> order_;
    std::vector<MusicItem*> shown_;
    float noticeLeft_ = 0.0f;
};

}  // namespace spectrail
