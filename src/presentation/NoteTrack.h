// NoteTrack: the surface the notes travel on. It waits below its resting height until the game
// starts, then rises with the ripple cue; it dips and comes back when the multiplier is lost and
// on every hit during a combo. Depends on the event bus, PlayerData, the shared cues and the
// tween manager. Leaves out the track's look and any game state: it only moves the track.
#pragma once

#include <vector>

#include "core/EventConnection.h"
#include "core/GameEvents.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"
#include "platform/tween/Ease.h"

namespace platform {
class Object;
}

namespace spectrail {

class NoteTrack : public platform::Behaviour {
public:
    platform::Ref<platform::Object> trackTransform;
    platform::tween::Ease trackLeanType = platform::tween::Ease::Linear;
    // How far below height 0 the track waits, and how long it takes to rise from there.
    float trackMoveLength = 2.0f;
    float trackMoveTimeLength = 2.0f;
    // Meant for a running combo; nothing switches it, so it keeps the state the scene gives it.
    platform::Ref<platform::Object> comboEffect;
    platform::tween::Ease shakeLeanType = platform::tween::Ease::Shake;
    // Target heights (not offsets) of the dips, and the time of each leg, down and back.
    float shakeAmount = -0.25f;
    float shakeTimeLength = 0.15f;
    float hitShakeAmount = -0.25f;
    float hitShakeTimeLength = 0.15f;

    void Start() override;

    void I_OnGameStartEvent(GameEvents& sender, const GameEvents::EventArgs& e);
    void I_OnLoseMultiplierEvent(GameEvents& sender, const GameEvents::EventArgs& e);
    void I_OnHitNoteEvent(GameEvents& sender, const GameEvents::HitNoteArgs& e);
    // Ready for the combo events, but left unsubscribed: the combo effect is the scene's to show.
    void I_OnComboActiveEvent(GameEvents& sender, const GameEvents::EventArgs& e);
    void I_OnComboDeActiveEvent(GameEvents& sender, const GameEvents::EventArgs& e);

    void ShowTrack();
    // One dip to the height shakeAmnt and back to 0, each leg shakeTime seconds. A shake never
    // stops a shake or a rise already running: each call starts its own pair of tweens.
    void ShakeTrack(float shakeAmnt, float shakeTime);

private:
    // This object's subscriptions, which end with it.
    std::vector<EventConnection> subscriptions_;
    void ShakeBack(float shakeTime);
    // The track, unless it is gone or on its way out.
    platform::Object* Track() const;
    void PlaceBelow();
};

}  // namespace spectrail
