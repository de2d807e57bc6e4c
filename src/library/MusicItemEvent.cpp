// MusicItemEvent: the bus instance and the raise rule (no handler: nothing at all, not even an
// argument record; otherwise one fresh record, handlers in subscription order).
#include "library/MusicItemEvent.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"

namespace spectrail {

platform::SingletonSlot<MusicItemEvent> MusicItemEvent::_i;

MusicItemEvent* MusicItemEvent::Make() {
    platform::Engine* engine = platform::Engine::Current();
    if (!engine) return nullptr;
    if (engine->GetResources().Has(TEMPLATE_NAME)) {
        if (platform::Object* made = engine->Instantiate(TEMPLATE_NAME)) {
            if (MusicItemEvent* bus = made->GetComponent<MusicItemEvent>(); bus && _i.Get() == bus) return bus;
        }
    }
    // The template carries nothing the game reads: without one a plain object does the same.
    return &engine->CreateObject(TEMPLATE_NAME).AddComponent<MusicItemEvent>();
}

void MusicItemEvent::Awake() { _i.Claim(*this); }

template <class Args, class... Values>
void MusicItemEvent::Raise(Event<Args> MusicItemEvent::*event, const Values&... values) {
    MusicItemEvent* bus = I();
    if (!bus) return;
    Event<Args>& list = bus->*event;
    if (list.Empty()) return;
    const Args args{values...};
    ++bus->argumentRecordsMade_;
    list.Invoke(*bus, args);
}

void MusicItemEvent::SongName(const std::shared_ptr<spectrail::MusicData>& data, MusicItem* musicItem) {
    Raise(&MusicItemEvent::OnSongNameEvent, data, musicItem);
}

void MusicItemEvent::Favorite(const std::shared_ptr<spectrail::MusicData>& data, MusicItem* musicItem) {
    Raise(&MusicItemEvent::OnFavoriteEvent, data, musicItem);
}

void MusicItemEvent::ClipLoaded(const std::shared_ptr<platform::audio::AudioClip>& clip, const std::string& path) {
    Raise(&MusicItemEvent::OnClipLoadedEvent, clip, path);
}

void MusicItemEvent::AlbumClick(const spectrail::AlbumData& albumData) {
    Raise(&MusicItemEvent::OnAlbumClickEvent, albumData);
}

}  // namespace spectrail
