// NoteTrack: the rise at game start and the dips, as tweens of the track's world height. The
// return leg of a dip is chained from the first leg's end, so a warm game shakes the track
// without allocating. Without a tween manager the track jumps to where the motion would end.
#include "presentation/NoteTrack.h"

#include "core/CuePlayer.h"
#include "core/GameAssets.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Object.h"
#include "platform/tween/TweenManager.h"
#include "platform/tween/TweenOptions.h"
#include "scoring/PlayerData.h"

namespace spectrail {

namespace {

using platform::tween::TweenManager;
using platform::tween::TweenOptions;

// The height the track rests at once it has risen, and every dip comes back to.
constexpr float REST_HEIGHT = 0.0f;

}  // namespace

void NoteTrack::Start() {
    if (!Track()) platform::Log::Write("NoteTrack has no track object; the track neither rises nor shakes");
    if (!GetEngine().GetServices().Get<TweenManager>()) {
        platform::Log::Write("NoteTrack found no tween manager; the track jumps instead of rising and never shakes");
    }
    PlaceBelow();
    GameEvents& bus = *GameEvents::I();
    subscriptions_.push_back(bus.OnGameStartEvent.Subscribe<&NoteTrack::I_OnGameStartEvent>(this));
    subscriptions_.push_back(bus.OnLoseMultiplierEvent.Subscribe<&NoteTrack::I_OnLoseMultiplierEvent>(this));
    subscriptions_.push_back(bus.OnHitNoteEvent.Subscribe<&NoteTrack::I_OnHitNoteEvent>(this));
}

void NoteTrack::I_OnGameStartEvent(GameEvents&, const GameEvents::EventArgs&) { ShowTrack(); }

void NoteTrack::I_OnLoseMultiplierEvent(GameEvents&, const GameEvents::EventArgs&) {
    ShakeTrack(shakeAmount, shakeTimeLength);
}

void NoteTrack::I_OnHitNoteEvent(GameEvents&, const GameEvents::HitNoteArgs&) {
    const PlayerData* stats = PlayerData::Instance();
    if (stats && stats->ComboActive) ShakeTrack(hitShakeAmount, hitShakeTimeLength);
}

void NoteTrack::I_OnComboActiveEvent(GameEvents&, const GameEvents::EventArgs&) {
    if (platform::Object* effect = comboEffect.Get()) effect->SetActive(true);
}

void NoteTrack::I_OnComboDeActiveEvent(GameEvents&, const GameEvents::EventArgs&) {
    if (platform::Object* effect = comboEffect.Get()) effect->SetActive(false);
}

void NoteTrack::ShowTrack() {
    PlaceBelow();
    if (platform::Object* track = Track()) {
        if (TweenManager* tweens = GetEngine().GetServices().Get<TweenManager>()) {
            tweens->MoveWorldY(*track, REST_HEIGHT, trackMoveTimeLength, trackLeanType);
        } else {
            track->GetTransform().SetWorldPosition(glm::vec3(0.0f, REST_HEIGHT, 0.0f));
        }
    }
    CuePlayer::Play(GameAssets::I()->notes_ripple_up);
}

void NoteTrack::ShakeTrack(float shakeAmnt, float shakeTime) {
    platform::Object* track = Track();
    TweenManager* tweens = GetEngine().GetServices().Get<TweenManager>();
    if (!track || !tweens) return;
    // The leg time rides along by value inside the callback's inline storage: two shakes of
    // different lengths may overlap, and each must come back at its own pace.
    tweens->MoveWorldY(*track, shakeAmnt, shakeTime,
                       TweenOptions(shakeLeanType).Then([this, shakeTime] { ShakeBack(shakeTime); }));
}

void NoteTrack::ShakeBack(float shakeTime) {
    platform::Object* track = Track();
    TweenManager* tweens = GetEngine().GetServices().Get<TweenManager>();
    if (track && tweens) tweens->MoveWorldY(*track, REST_HEIGHT, shakeTime, shakeLeanType);
}

platform::Object* NoteTrack::Track() const {
    platform::Object* track = trackTransform.Get();
    return track && !track->IsDestroyed() ? track : nullptr;
}

void NoteTrack::PlaceBelow() {
    if (platform::Object* track = Track()) {
        track->GetTransform().SetWorldPosition(glm::vec3(0.0f, -trackMoveLength, 0.0f));
    }
}

}  // namespace spectrail
