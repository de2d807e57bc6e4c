#include "core/CuePlayer.h"

#include "platform/audio/Mixer.h"
#include "platform/engine/Engine.h"

namespace spectrail {

namespace {
// Bounded, so a long session never grows it without end; reserved once, so recording a cue
// on a hit allocates nothing once the game is under way.
constexpr size_t HISTORY_LIMIT = 256;

std::vector<CuePlayer::Played>& Store() {
    static std::vector<CuePlayer::Played> history = [] {
        std::vector<CuePlayer::Played> h;
        h.reserve(HISTORY_LIMIT);
        return h;
    }();
    return history;
}
}  // namespace

void CuePlayer::Play(const std::shared_ptr<platform::audio::AudioClip>& clip, float volume) {
    auto& history = Store();
    if (history.size() == HISTORY_LIMIT) history.erase(history.begin(), history.begin() + HISTORY_LIMIT / 2);
    history.push_back({clip ? clip->Name() : std::string(), volume});
    platform::Engine* engine = platform::Engine::Current();
    auto* mixer = engine ? engine->GetServices().Get<platform::audio::Mixer>() : nullptr;
    if (!mixer || !clip) return;
    auto source = mixer->PlayOneShot(clip, 1.0f);
    source->SetVolume(volume);
}

const std::vector<CuePlayer::Played>& CuePlayer::History() { return Store(); }

void CuePlayer::ClearHistory() { Store().clear(); }

}  // namespace spectrail
