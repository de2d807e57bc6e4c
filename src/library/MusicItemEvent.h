// MusicItemEvent: the menu scene's item event bus. A row's name or favourite icon was tapped,
// a song's clip finished loading, a device song was picked in the album browser: each is
// raised here and handled by the song list screen and the loading panel. Made on first use
// from its stored template and gone with its scene, so every subscription ends with the scene.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "core/GameEvent.h"
#include "library/AlbumData.h"
#include "platform/audio/AudioClip.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/SingletonSlot.h"

namespace spectrail {

class MusicData;
class MusicItem;

class MusicItemEvent : public platform::Behaviour {
public:
    struct SongNameArgs {
        std::shared_ptr<spectrail::MusicData> musicData;
        MusicItem* musicItem;
    };
    struct FavoriteArgs {
        std::shared_ptr<spectrail::MusicData> musicData;
        MusicItem* musicItem;
    };
    struct ClipLoadedArgs {
        std::shared_ptr<platform::audio::AudioClip> clip;
        std::string path;
    };
    struct AlbumClickArgs {
        spectrail::AlbumData AlbumData;
    };

    template <class Args>
    using Event = GameEvent<Args, MusicItemEvent>;

    // The bus of the current scene, made from the "MusicItemEvent" template on first use.
    static MusicItemEvent* I() { return _i.Get() ? _i.Get() : Make(); }
    static constexpr const char* TEMPLATE_NAME = "MusicItemEvent";

    Event<SongNameArgs> OnSongNameEvent;
    Event<FavoriteArgs> OnFavoriteEvent;
    Event<ClipLoadedArgs> OnClipLoadedEvent;
    Event<AlbumClickArgs> OnAlbumClickEvent;

    static void SongName(const std::shared_ptr<spectrail::MusicData>& data, MusicItem* musicItem);
    static void Favorite(const std::shared_ptr<spectrail::MusicData>& data, MusicItem* musicItem);
    static void ClipLoaded(const std::shared_ptr<platform::audio::AudioClip>& clip, const std::string& path);
    static void AlbumClick(const spectrail::AlbumData& albumData);

    // How many argument records this bus has made: a raise with no handler makes none.
    int64_t ArgumentRecordsMade() const { return argumentRecordsMade_; }

    void Awake() override;

private:
    template <class Args, class... Values>
    static void Raise(Event<Args> MusicItemEvent::*event, const Values&... values);

    // The bus of the running engine's scene, or none when no engine runs.
    static MusicItemEvent* Make();

    static platform::SingletonSlot<MusicItemEvent> _i;
    int64_t argumentRecordsMade_ = 0;
};

}  // namespace spectrail
