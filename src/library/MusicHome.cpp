// MusicHome: list rebuild, the sort and its direction flag, selection, favourites, removal and
// the road from the play button to the game scene. Covers load in the background and a late
// cover for an older selection is dropped.
#include "library/MusicHome.h"

#include <algorithm>
#include <set>
#include <vector>

#include "core/CuePlayer.h"
#include "core/GameAssets.h"
#include "core/GameSettings.h"
#include "core/MusicData.h"
#include "core/MusicDataManager.h"
#include "library/AlbumLoader.h"
#include "library/AlbumManager.h"
#include "library/CoverLoader.h"
#include "library/MusicItem.h"
#include "library/SimpleAndroidPerms.h"
#include "library/SongLoader.h"
#include "library/SongPreview.h"
#include "platform/culture/Collator.h"
#include "platform/culture/Format.h"
#include "platform/culture/TextCase.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Object.h"
#include "platform/media/SongPicker.h"
#include "platform/storage/DateTime.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "shell/AdMobManager.h"

namespace spectrail {

namespace {

// Ascending order of one sort key; false for equal keys, so a stable sort keeps load order.
bool KeyLess(int index, const MusicData& a, const MusicData& b, const platform::culture::Collator& names) {
    switch (index) {
        case 0:
            return !a.favorite && b.favorite;
        case 1:
            return names.Less(a.shown_name(), b.shown_name());
        case 2:
            return a.song_length < b.song_length;
        case 3:
            return a.song_score < b.song_score;
        case 4:
            return a.song_percent < b.song_percent;
        case 5:
            return a.song_added < b.song_added;
        case 6:
            return a.song_lastplayed < b.song_lastplayed;
        default:
            return false;
    }
}

}  // namespace

void MusicHome::Start() {
    MusicItemEvent& bus = *MusicItemEvent::I();
    subscriptions_.push_back(bus.OnSongNameEvent.Subscribe<&MusicHome::I_OnSongNameEvent>(this));
    subscriptions_.push_back(bus.OnFavoriteEvent.Subscribe<&MusicHome::I_OnFavoriteEvent>(this));
    subscriptions_.push_back(bus.OnClipLoadedEvent.Subscribe<&MusicHome::I_OnClipLoadedEvent>(this));
    subscriptions_.push_back(bus.OnAlbumClickEvent.Subscribe<&MusicHome::I_OnAlbumClickEvent>(this));
    if (platform::ui::InputField* field = searchField.Get()) {
        field->AddListener([this](const std::string& text) { SearchSongs(text); });
    }
    RefrestMusicList();
    ShowSelector(false);
    if (SongLoader* loader = songLoader.Get()) loader->Hide();
    // The banner belongs to the song list: it shows while the list is up.
    if (AdMobManager* ads = AdMobManager::Instance()) ads->ShowBanner(true);
}

std::string MusicHome::GoneLine(const std::vector<std::string>& names) {
    if (names.empty()) return {};
    if (names.size() == 1) return names.front() + " was removed from the list: its file is gone";
    return platform::culture::Format("{0} and {1:N0} more were removed from the list: their files are gone",
                                     names.front(), static_cast<int64_t>(names.size() - 1));
}

// Each gone song is told once a run: the menu is built again after every game, and the record
// stays on disk in case the file comes back.
void MusicHome::TellGone(const std::vector<MusicData>& gone) {
    static std::set<std::string> told;
    std::vector<std::string> names;
    for (const MusicData& song : gone) {
        if (told.insert(song.song_path).second) names.push_back(song.song_name());
    }
    if (!names.empty()) Notify(GoneLine(names));
}

void MusicHome::Update() {
    ShowScrollPosition();
    // However the play box closed (Back, Escape), the song it showed is no longer heard.
    if (platform::Object* box = playBox.Get(); box && !box->ActiveSelf()) StopPreview();
    if (noticeLeft_ <= 0.0f) return;
    noticeLeft_ -= GetEngine().GetTime().UnscaledDeltaTime();
    if (noticeLeft_ > 0.0f) return;
    if (platform::ui::Text* line = noticeText.Get()) line->GetObject().SetActive(false);
}

void MusicHome::Notify(const std::string& line) {
    platform::Log::Write(line);
    platform::ui::Text* text = noticeText.Get();
    if (!text) return;
    text->SetText(line);
    text->GetObject().SetActive(true);
    noticeLeft_ = NOTICE_SECONDS;
}

void MusicHome::RefrestMusicList() {
    MusicItemList.clear();
    order_.clear();
    shown_.clear();
    const auto tags = AlbumLoader::getTags();
    std::vector<MusicData> gone;
    std::vector<std::shared_ptr<MusicData>> records = MusicDataManager::LoadSongs(&gone);
    MusicItemList.reserve(records.size());
    for (std::shared_ptr<MusicData>& record : records) {
        if (!rowTemplate) break;
        if (auto found = tags.find(record->song_path); found != tags.end()) {
            record->title = found->second.Title;
            record->artist = found->second.Artis;
            record->album = found->second.Album;
        }
        std::shared_ptr<MusicItem> row = rowTemplate();
        row->InitItem(std::move(record));
        order_.push_back(row.get());
        MusicItemList.push_back(std::move(row));
    }
    if (platform::Object* hint = addFirstSong.Get()) hint->SetActive(MusicItemList.empty());
    TellGone(gone);
    SearchSongs(searchField ? searchField->GetText() : std::string());
    Reselect();
    GameSettings* settings = GameSettings::Instance();
    if (!settings) return;
    settings->SortItemDescend = !settings->SortItemDescend;
    OrderIndex(settings->SortItemType);
}

// After a rebuild the rows hold fresh records; the selection follows its song's new record, so
// starting it later never saves a stale copy over a change made through the new row.
void MusicHome::Reselect() {
    if (!selectSong) return;
    for (const auto& row : MusicItemList) {
        if (row && row->musicData() && row->musicData()->song_path == selectSong->song_path) {
            selectSong = row->musicData();
            return;
        }
    }
}

void MusicHome::OrderIndex(int index) {
    GameSettings* settings = GameSettings::Instance();
    if (!settings) return;
    // A new key sorts from its top first: the best scores, the newest dates, the favourites;
    // names read A to Z.
    if (index != settings->SortItemType) settings->SortItemDescend = index != 1;
    const bool descending = settings->SortItemDescend;
    settings->SortItemDescend = !descending;
    settings->SortItemType = index;
    ScrollToTop();
    if (index < 0 || index >= SORT_KEYS) return;
    SortRows(index, descending);
    ShowSortMarks();
}

void MusicHome::Resort() {
    GameSettings* settings = GameSettings::Instance();
    if (!settings || settings->SortItemType < 0 || settings->SortItemType >= SORT_KEYS) return;
    // The flag holds the direction of the next press: the one in use is its opposite.
    SortRows(settings->SortItemType, !settings->SortItemDescend);
    ShowSortMarks();
}

std::string MusicHome::SortCaption(const std::string& name, bool inUse, bool descending) {
    if (!inUse) return name;
    return name + (descending ? " \u25BC" : " \u25B2");
}

void MusicHome::ShowSortMarks() {
    const GameSettings* settings = GameSettings::Instance();
    if (!settings) return;
    for (int key = 0; key < SORT_KEYS; ++key) {
        platform::ui::Text* caption = sortCaptions[key].Get();
        if (!caption) continue;
        const bool inUse = key == settings->SortItemType;
        caption->SetText(SortCaption(sortNames[key], inUse, !settings->SortItemDescend));
    }
}

void MusicHome::ShowScrollPosition() {
    platform::ui::Image* thumb = scrollThumb.Get();
    platform::ui::ScrollRect* view = scrollRect.Get();
    if (!thumb || !view || scrollTrack <= 0.0f) return;
    const float content = view->ContentSize().y, shown = view->ViewportSize().y;
    const bool scrolls = content > shown + 0.5f;
    if (thumb->GetObject().ActiveSelf() != scrolls) thumb->GetObject().SetActive(scrolls);
    if (!scrolls) return;
    // At least a finger's height, however long the list.
    const float length = std::max(40.0f, scrollTrack * shown / content);
    const float down = (1.0f - view->NormalizedPosition().y) * (scrollTrack - length);
    thumb->SetSize({thumb->Size().x, length});
    thumb->GetTransform().localPosition.y = (-scrollTrack * 0.5f + length * 0.5f + down) / screenHeight;
}

void MusicHome::SortRows(int index, bool descending) {
    std::vector<MusicItem*> rows;
    rows.reserve(MusicItemList.size());
    for (const auto& row : MusicItemList) {
        if (row && row->musicData()) rows.push_back(row.get());
    }
    if (index == 1) {
        SortByName(rows);
    } else {
        const platform::culture::Collator& names = platform::culture::Collator::Current();
        std::stable_sort(rows.begin(), rows.end(), [&](const MusicItem* a, const MusicItem* b) {
            return KeyLess(index, *a->musicData(), *b->musicData(), names);
        });
    }
    // Descending reads by falling key, equal keys in reverse load order.
    if (descending) std::reverse(rows.begin(), rows.end());
    order_ = std::move(rows);
    ShowMatches();
}

// The names are made once, not twice per comparison: a sort of thousands of rows compares each
// row some dozen times. Rows keep their load order among equal names.
void MusicHome::SortByName(std::vector<MusicItem*>& rows) {
    std::vector<std::pair<std::string, MusicItem*>> named;
    named.reserve(rows.size());
    for (MusicItem* row : rows) named.emplace_back(row->musicData()->shown_name(), row);
    const platform::culture::Collator& names = platform::culture::Collator::Current();
    std::stable_sort(named.begin(), named.end(),
                     [&names](const auto& a, const auto& b) { return names.Less(a.first, b.first); });
    for (size_t i = 0; i < rows.size(); ++i) rows[i] = named[i].second;
}

void MusicHome::ScrollToTop() {
    if (platform::ui::ScrollRect* view = scrollRect.Get()) view->SetNormalizedPosition({0.0f, 1.0f});
}

void MusicHome::ScrollToBottom() {
    if (platform::ui::ScrollRect* view = scrollRect.Get()) view->SetNormalizedPosition({0.0f, 0.0f});
}

void MusicHome::ShowSelector(bool show) {
    if (platform::Object* box = playBox.Get()) box->SetActive(show);
    // Keys go to the open panel, not to the list's search under it.
    if (platform::ui::InputField* field = searchField.Get(); field && show) field->SetFocused(false);
}

void MusicHome::Home() {
    StopPreview();
    ShowSelector(false);
}

void MusicHome::StopPreview() {
    if (SongPreview* preview = songPreview.Get()) preview->Stop();
}

void MusicHome::I_OnSongNameEvent(MusicItemEvent&, const MusicItemEvent::SongNameArgs& args) {
    if (!args.musicData) return;
    selectSong = args.musicData;
    platform::Log::Write("Selected " + selectSong->shown_name());
    if (platform::ui::Text* name = songNameText.Get()) {
        name->SetText(platform::culture::Format("{0}", selectSong->shown_name()));
    }
    LoadCover(selectSong->cover);
    if (SongPreview* preview = songPreview.Get()) preview->Play(selectSong->song_path);
    ShowSelector(true);
}

void MusicHome::LoadCover(const std::string& path) {
    const uint64_t ticket = ++coverTicket_;
    platform::ui::Image* picture = songCoverImg.Get();
    if (path.empty()) {
        if (picture) picture->SetTextureData(coverTexture);
        return;
    }
    platform::Ref<platform::ui::Image> target = picture;
    StartCoroutine(CoverLoader::Load(path, [this, ticket, target](std::shared_ptr<const platform::ui::Texture> t) {
        if (ticket != coverTicket_ || !target) return;  // a newer selection asked for its own cover
        target->SetTextureData(std::move(t));
    }));
}

void MusicHome::LoadRowCover(MusicItem& item) {
    if (item.coverRequested) return;
    item.coverRequested = true;
    if (!item.musicData() || item.musicData()->cover.empty()) return;
    std::weak_ptr<MusicItem> row = item.weak_from_this();
    StartCoroutine(CoverLoader::Load(item.musicData()->cover, [row](std::shared_ptr<const platform::ui::Texture> t) {
        const std::shared_ptr<MusicItem> alive = row.lock();
        if (!alive) return;  // the list was rebuilt meanwhile
        alive->coverImg = std::move(t);
        alive->Touch();
    }));
}

void MusicHome::I_OnFavoriteEvent(MusicItemEvent&, const MusicItemEvent::FavoriteArgs& args) {
    if (!args.musicData || !args.musicItem) return;
    args.musicData->favorite = !args.musicData->favorite;
    MusicDataManager::SaveSong(*args.musicData, true);
    args.musicItem->SetFavorite();
    // The star moves the row when the list is sorted by favourites; the list stays where it is.
    Resort();
}

void MusicHome::PlayClick() {
    if (!selectSong) return;
    // Silent before the game's own copies of the song start.
    StopPreview();
    StartCoroutine(PlayNowLoadDelay());
}

platform::Coroutine MusicHome::PlayNowLoadDelay() {
    CuePlayer::Play(GameAssets::I()->ui_play);
    co_await platform::WaitForSeconds{0.1f};
    if (SongLoader* loader = songLoader.Get(); loader && selectSong) loader->LoadSong(selectSong->song_path);
}

void MusicHome::I_OnClipLoadedEvent(MusicItemEvent&, const MusicItemEvent::ClipLoadedArgs& args) { PlayNow(args.clip); }

void MusicHome::PlayNow(const std::shared_ptr<platform::audio::AudioClip>& clip) {
    if (!selectSong) return;
    GameAssets& assets = *GameAssets::I();
    assets.Music = clip;
    assets.MusicData = selectSong;
    selectSong->song_lastplayed = platform::storage::DateTime::NowTicks();
    MusicDataManager::SaveSong(*selectSong, true);
    // Gone before the game: nothing may cover the track. Without a manager the game still opens.
    if (AdMobManager* ads = AdMobManager::Instance()) ads->ShowBanner(false);
    GetEngine().LoadScene(gameSceneIndex);
}

void MusicHome::RemoveSong() {
    if (!selectSong) return;
    StopPreview();
    ShowSelector(false);
    MusicDataManager::RemoveSong(*selectSong);
    RefrestMusicList();
}

void MusicHome::SearchSongs(const std::string& text) {
    const std::string wanted = platform::culture::TextCase::Lower(text);
    for (const auto& row : MusicItemList) row->matchesSearch = wanted.empty() || row->Matches(wanted);
    ShowMatches();
    if (platform::Object* line = noMatch.Get()) line->SetActive(!MusicItemList.empty() && shown_.empty());
    ScrollToTop();
}

void MusicHome::ShowMatches() {
    shown_.clear();
    for (MusicItem* row : order_) {
        if (row->matchesSearch) shown_.push_back(row);
    }
}

void MusicHome::ShowMusicSelector() {
    spectrail::SimpleAndroidPerms* perms = SimpleAndroidPerms.Get();
    // Without a permission asker there is nobody to ask: the desktop game always has one.
    if (platform::ui::InputField* field = searchField.Get()) field->SetFocused(false);
    if (!perms || !perms->RequestPerms()) return;
    if (AlbumManager* browser = albumManager.Get()) browser->Show();
    // Where the device has a picker of its own (a browser), it opens over the album browser:
    // the songs chosen there join the browser's list once read.
    platform::media::SongPicker::Open();
}

void MusicHome::I_OnAlbumClickEvent(MusicItemEvent&, const MusicItemEvent::AlbumClickArgs& args) {
    AddSong(args.AlbumData);
}

void MusicHome::AddSong(AlbumData albumData) {
    if (albumData.Song_Path.empty()) return;
    albumData.Album_Art = AlbumLoader::getAlbumArt(albumData.Album_ID);
    SaveSongData(albumData);
    if (AlbumManager* browser = albumManager.Get()) browser->CheckItem();
}

void MusicHome::SaveSongData(const AlbumData& albumData) {
    const auto record = MusicData::NewSong(albumData.Song_Path, albumData.Duration, albumData.Album_Art);
    MusicDataManager::SaveSong(*record, true);
    RefrestMusicList();
}

}  // namespace spectrail
