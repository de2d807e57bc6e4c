#include "core/CuePlayer.h"

#include "core/GameAssets.h"
#include "core/GameSettings.h"
#include "platform/audio/Mixer.h"
#include "platform/engine/Engine.h"

namespace spectrail {

void CuePlayer::Play(const std::shared_ptr<platform::audio::AudioClip>& clip, float volume) {
    // Every cue is scaled by the player's effects volume, read as it plays, so a change in the
    // options is heard at the next cue.
    if (GameSettings* settings = GameSettings::Instance()) volume *= settings->Player().EffectsVolume();
    GameAssets::I()->RecordCue(clip ? std::string_view(clip->Name()) : std::string_view(), volume);
    platform::Engine* engine = platform::Engine::Current();
    auto* mixer = engine ? engine->GetServices().Get<platform::audio::Mixer>() : nullptr;
    if (!mixer || !clip) return;
    auto source = mixer->PlayOneShot(clip, 1.0f);
    source->SetVolume(volume);
}

const std::vector<CuePlayer::Played>& CuePlayer::History() { return GameAssets::I()->CueHistory(); }

void CuePlayer::ClearHistory() { GameAssets::I()->ClearCueHistory(); }

}  // namespace spectrail
