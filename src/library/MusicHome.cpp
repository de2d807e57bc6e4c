// MusicHome: list rebuild, the sort and its direction flag, selection, favourites, removal and
// the road from the play button to the game scene. Covers load in the background and a late
// cover for an older selection is dropped.
#include "library/MusicHome.h"

#include <algorithm>

#include "core/CuePlayer.h"
#include "core/GameAssets.h"
#include "core/GameSettings.h"
#include "library/AlbumLoader.h"
#include "library/AlbumManager.h"
#include "library/CoverLoader.h"
#include "core/MusicData.h"
#include "core/MusicDataManager.h"
#include "library/MusicItem.h"
#include "library/SimpleAndroidPerms.h"
#include "library/SongLoader.h"
#include "platform/culture/Collator.h"
#include "platform/culture/Format.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"
#include "platform/media/SongPicker.h"
#include "platform/storage/DateTime.h"
#include "shell/AdMobManager.h"
#include "platform/ui/Image.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "shell/AdMobManager.h"

namespace spectrail {

namespace {

// Ascending order of one sort key; false for equal keys, so a stable sort keeps load order.
bool KeyLess(int index, const MusicData& a, const MusicData& b, const platform::culture::Collator& names) {
    switch (index) {
        case 0: return !a.favorite && b.favorite;
        case 1: return names.Less(a.song_name(), b.song_name());
        case 2: return a.song_length < b.song_length;
        case 3: return a.song_score < b.song_score;
        case 4: return a.song_percent < b.song_percent;
        case 5: return a.song_added < b.song_added;
        case 6: return a.song_lastplayed < b.song_lastplayed;
        default: return false;
    }
}

}  // namespace

void MusicHome::Start() {
    MusicItemEvent& bus = MusicItemEvent::I();
    bus.OnSongNameEvent.Subscribe<&MusicHome::I_OnSongNameEvent>(this);
    bus.OnFavoriteEvent.Subscribe<&MusicHome::I_OnFavoriteEvent>(this);
    bus.OnClipLoadedEvent.Subscribe<&MusicHome::I_OnClipLoadedEvent>(this);
    bus.OnAlbumClickEvent.Subscribe<&MusicHome::I_OnAlbumClickEvent>(this);
    RefrestMusicList();
    ShowSelector(false);
    if (SongLoader* loader = songLoader.Get()) loader->Hide();
    // The banner belongs to the song list: it shows while the list is up.
    if (AdMobManager* ads = AdMobManager::Instance()) ads->ShowBanner(true);
}

void MusicHome::RefrestMusicList() {
    platform::Object* container = musicItemContainer.Get();
    if (!container) return;
    for (platform::Transform* child : container->GetTransform().Children()) GetEngine().Destroy(child->GetObject());
    MusicItemList.clear();
    for (std::shared_ptr<MusicData>& record : MusicDataManager::LoadSongs()) {
        if (!rowTemplate) break;
        MusicItem& row = rowTemplate(GetEngine(), *container);
        row.InitItem(std::move(record));
        MusicItemList.emplace_back(&row);
    }
    if (platform::Object* hint = addFirstSong.Get()) hint->SetActive(MusicItemList.empty());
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
    if (index != settings->SortItemType) settings->SortItemDescend = true;
    const bool descending = settings->SortItemDescend;
    settings->SortItemDescend = !descending;
    settings->SortItemType = index;
    ScrollToTop();
    if (index < 0 || index >= SORT_KEYS) return;
    SortRows(index, descending);
}

void MusicHome::SortRows(int index, bool descending) {
    std::vector<MusicItem*> rows;
    rows.reserve(MusicItemList.size());
    for (const auto& row : MusicItemList) {
        if (row && row->musicData()) rows.push_back(row.Get());
    }
    const platform::culture::Collator& names = platform::culture::Collator::Current();
    std::stable_sort(rows.begin(), rows.end(), [&](const MusicItem* a, const MusicItem* b) {
        return KeyLess(index, *a->musicData(), *b->musicData(), names);
    });
    // Ascending: each row to the back, so the screen reads by rising key. Descending: each to
    // the front, so it reads by falling key and equal keys in reverse load order.
    for (MusicItem* row : rows) {
        platform::Transform& t = row->GetTransform();
        if (descending) {
            t.SetAsFirstSibling();
        } else {
            t.SetAsLastSibling();
        }
    }
}

void MusicHome::ScrollToTop() {
    if (platform::ui::ScrollRect* view = scrollRect.Get()) view->SetNormalizedPosition({0.0f, 1.0f});
}

void MusicHome::ScrollToBottom() {
    if (platform::ui::ScrollRect* view = scrollRect.Get()) view->SetNormalizedPosition({0.0f, 0.0f});
}

void MusicHome::ShowSelector(bool show) {
    if (platform::Object* box = playBox.Get()) box->SetActive(show);
}

void MusicHome::Home() { ShowSelector(false); }

void MusicHome::I_OnSongNameEvent(MusicItemEvent&, const MusicItemEvent::SongNameArgs& args) {
    if (!args.musicData) return;
    selectSong = args.musicData;
    if (platform::ui::Text* name = songNameText.Get()) {
        name->SetText(platform::culture::Format("{0}", selectSong->song_name()));
    }
    LoadCover(selectSong->cover);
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
    platform::Ref<MusicItem> row = &item;
    StartCoroutine(CoverLoader::Load(item.musicData()->cover, [row](std::shared_ptr<const platform::ui::Texture> t) {
        if (!row || row->GetObject().IsDestroyed()) return;  // the list was rebuilt meanwhile
        row->coverImg = std::move(t);
        row->Touch();
    }));
}

void MusicHome::I_OnFavoriteEvent(MusicItemEvent&, const MusicItemEvent::FavoriteArgs& args) {
    if (!args.musicData || !args.musicItem) return;
    args.musicData->favorite = !args.musicData->favorite;
    MusicDataManager::SaveSong(*args.musicData, true);
    args.musicItem->SetFavorite();
    if (GameSettings* settings = GameSettings::Instance()) {
        settings->SortItemDescend = !settings->SortItemDescend;
        OrderIndex(settings->SortItemType);
    }
}

void MusicHome::PlayClick() {
    if (!selectSong) return;
    StartCoroutine(PlayNowLoadDelay());
}

platform::Coroutine MusicHome::PlayNowLoadDelay() {
    CuePlayer::Play(GameAssets::I().ui_play);
    co_await platform::WaitForSeconds{0.1f};
    if (SongLoader* loader = songLoader.Get(); loader && selectSong) loader->LoadSong(selectSong->song_path);
}

void MusicHome::I_OnClipLoadedEvent(MusicItemEvent&, const MusicItemEvent::ClipLoadedArgs& args) {
    PlayNow(args.clip);
}

void MusicHome::PlayNow(const std::shared_ptr<platform::audio::AudioClip>& clip) {
    if (!selectSong) return;
    GameAssets& assets = GameAssets::I();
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
    ShowSelector(false);
    MusicDataManager::RemoveSong(*selectSong);
    RefrestMusicList();
}

std::vector<MusicItem*> MusicHome::RowsOnScreen() const {
    std::vector<MusicItem*> rows;
    platform::Object* container = musicItemContainer.Get();
    if (!container) return rows;
    for (platform::Transform* child : container->GetTransform().Children()) {
        platform::Object& object = child->GetObject();
        if (object.IsDestroyed()) continue;
        if (auto* row = object.GetComponent<MusicItem>()) rows.push_back(row);
    }
    return rows;
}

void MusicHome::ShowMusicSelector() {
    spectrail::SimpleAndroidPerms* perms = SimpleAndroidPerms.Get();
    // Without a permission asker there is nobody to ask: the desktop game always has one.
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
