// SongLoader: the loading panel that covers the menu while a song's clip loads. It shows
// itself and starts the load, hides itself when the clip arrives, and its cancel button stops
// the load. After a failed load it stays up until the player cancels.
#pragma once

#include <string>

#include <vector>

#include "core/EventConnection.h"
#include "library/MusicItemEvent.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"

namespace spectrail {

class AudioClipLoader;

class SongLoader : public platform::Behaviour {
public:
    platform::Ref<AudioClipLoader> clipLoader;

    void Awake() override;
    void LoadSong(const std::string& path);
    // Bound to the panel's cancel button.
    void Cencel();
    void Show();
    void Hide();
    void I_OnClipLoadedEvent(MusicItemEvent& sender, const MusicItemEvent::ClipLoadedArgs& args);

private:
    // This object's subscriptions, which end with it.
    std::vector<EventConnection> subscriptions_;
};

}  // namespace spectrail
