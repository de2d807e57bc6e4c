// PlayerVisual: the player's marker. It jumps to the lane the player picks, plays a lane-coloured
// effect and a short hop on every hit and the miss sound on every miss, announces a new best
// score, shows the finish button once a game runs and opens the result panel when it ends.
// Depends on the event bus, LevelGenerater (lane spacing), the shared cues, TextPool, GameOver
// and the tween manager. Leaves out the looks of the marker, body and effects, and game state.
#pragma once

#include <vector>

#include "core/EventConnection.h"
#include "core/GameEvents.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"
#include "platform/engine/SingletonSlot.h"
#include "presentation/GameOver.h"
#include "presentation/TextPool.h"
#include "presentation/TextTemplate.h"

namespace platform {
class Engine;
class Object;
}  // namespace platform

namespace spectrail {

// A bare particle effect with the default look, for lanes the scene gives no template.
platform::Object& MakeDefaultHitEffect(platform::Engine& engine, platform::Object& parent);

class PlayerVisual : public platform::Behaviour {
public:
    static PlayerVisual* Instance() { return _i.Get(); }

    // Hidden until a game has started.
    platform::Ref<platform::Object> finishButton;
    platform::Ref<TextPool> textPoolNewRecord;
    // The body hops in its local height while the marker itself only moves sideways.
    platform::Ref<platform::Object> bodyTransform;
    float upLenght = 0.1f;
    // The whole hop, up and down.
    float timeLenght = 0.08f;
    // The body's resting height, read from its world height at start; a height despite the name.
    float boomerX = 0.0f;
    bool booming = false;
    // Effect copies per lane, reused in a ring.
    int fxPool = 5;
    // Lanes 0, 1 and 2.
    ObjectTemplate yellowFXPf = MakeDefaultHitEffect;
    ObjectTemplate redFXPf = MakeDefaultHitEffect;
    ObjectTemplate blueFXPf = MakeDefaultHitEffect;
    platform::Ref<platform::Object> fxTransform;
    std::vector<platform::Ref<platform::Object>> yellowFX;
    std::vector<platform::Ref<platform::Object>> redFX;
    std::vector<platform::Ref<platform::Object>> blueFX;
    // The copy that played last in each lane; the next hit plays the one after it.
    int yellowIndex = 0;
    int redIndex = 0;
    int blueIndex = 0;
    // The result panel, opened when the game ends.
    platform::Ref<spectrail::GameOver> GameOver;

    void Awake() override;
    void Start() override;

    void I_OnHitNoteEvent(GameEvents& sender, const GameEvents::HitNoteArgs& e);
    void I_OnMissNoteEvent(GameEvents& sender, const GameEvents::MissNoteArgs& e);
    void I_OnTrackChangeEvent(GameEvents& sender, const GameEvents::TrackChangeArgs& e);
    void I_OnGameOverEvent(GameEvents& sender, const GameEvents::EventArgs& e);
    void I_OnGameStartEvent(GameEvents& sender, const GameEvents::EventArgs& e);
    void I_OnNewRecordEvent(GameEvents& sender, const GameEvents::EventArgs& e);

    // Puts the marker on lane pos (0, 1 or 2, as a track change names it) at once; any other
    // value leaves it where it is.
    void MoveTo(float pos);
    // Restarts the next effect copy in the lane's ring; a lane outside 0-2 plays nothing.
    void PlayFX(int trackIndex);
    // One hop up and back; a hop asked for while one runs is dropped.
    void Boomer();
    void InitializeFX();

private:
    // This object's subscriptions, which end with it.
    std::vector<EventConnection> subscriptions_;
    void BoomerDown();
    void ReportMissingParts() const;
    platform::Object* MakeCopy(const ObjectTemplate& pf, platform::Object& parent);
    // The copies of one lane and the index of the copy it played last; empty for other lanes.
    struct Ring {
        std::vector<platform::Ref<platform::Object>>* copies;
        int* index;
    };
    Ring RingOf(int trackIndex);

    bool warnedNoGenerator_ = false;
    static platform::SingletonSlot<PlayerVisual> _i;
};

}  // namespace spectrail
