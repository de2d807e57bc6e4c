// SongLoader: panel visibility around the clip loader. It subscribes once, when it is made,
// and never unsubscribes: it and the bus go away with the menu scene.
#include "library/SongLoader.h"

#include "library/AudioClipLoader.h"
#include "platform/engine/Object.h"

namespace spectrail {

void SongLoader::Awake() {
    subscriptions_.push_back(MusicItemEvent::I()->OnClipLoadedEvent.Subscribe<&SongLoader::I_OnClipLoadedEvent>(this));
}

void SongLoader::LoadSong(const std::string& path) {
    Show();
    if (AudioClipLoader* loader = clipLoader.Get()) loader->LoadSong(path);
}

void SongLoader::Cencel() {
    if (AudioClipLoader* loader = clipLoader.Get()) loader->Cancel();
    Hide();
}

void SongLoader::Show() { GetObject().SetActive(true); }

void SongLoader::Hide() { GetObject().SetActive(false); }

void SongLoader::I_OnClipLoadedEvent(MusicItemEvent&, const MusicItemEvent::ClipLoadedArgs&) { Hide(); }

}  // namespace spectrail
