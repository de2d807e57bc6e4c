// BoosterBar: the score multiplier. Hits fill the bar; a hit on a full bar raises the phase
// (x2, x3, x4, x8); a miss while a multiplier is held drains the bar and drops the phase to
// ZERO, and a held multiplier can be spent on a combo that lasts as long as that drain.
// Depends on the event bus, PlayerData, the shared cues and the tween manager. Leaves out the
// bar's drawing: it only sets the bar's depth scale, the particle colours and the label.
#pragma once

#include <vector>

#include "core/EventConnection.h"
#include "core/GameEvents.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"
#include "platform/tween/Ease.h"
#include "platform/tween/TweenHandle.h"
#include "platform/tween/TweenOptions.h"
#include "platform/ui/Color.h"
#include "platform/ui/Gradient.h"
#include "platform/ui/ParticleEffect.h"
#include "platform/ui/Text3D.h"
#include "platform/ui/Vibration.h"
#include "scoring/BoosterPhase.h"

namespace platform {
class Object;
}

namespace spectrail {

class PlayerData;

class BoosterBar : public platform::Behaviour {
public:
    // Its local z scale is the fill: 0 empty, 1 full.
    platform::Ref<platform::Object> boosterBar;
    platform::tween::Ease boosterLeanType = platform::tween::Ease::Linear;
    float initBoosterTimeLength = 2.0f;
    float addBoosterTimeLength = 2.0f;
    float resetBoosterTimeLength = 2.0f;
    float comboBoosterTimeLength = 2.0f;
    // Percent of the bar that one hit adds.
    float boostAmount = 1.0f;
    platform::Ref<platform::ui::ParticleEffect> boosterParticle;
    platform::Ref<platform::ui::Text3D> boostTextDisplay;
    // Named one step ahead of the phases that use them: phaseTWO colours ZERO, phaseMAX colours EIGHT.
    platform::ui::Gradient phaseTWO;
    platform::ui::Gradient phaseTHREE;
    platform::ui::Gradient phaseFORE;
    platform::ui::Gradient phaseEIGHT;
    platform::ui::Gradient phaseMAX;
    platform::ui::Color phaseTextTWO = platform::ui::Color::White();
    platform::ui::Color phaseTextTHREE = platform::ui::Color::White();
    platform::ui::Color phaseTextFORE = platform::ui::Color::White();
    platform::ui::Color phaseTextEIGHT = platform::ui::Color::White();
    platform::ui::Color phaseTextMAX = platform::ui::Color::White();
    bool resetBoost = false;
    platform::Ref<PlayerData> playerData;
    bool boosting = false;

    void Start() override;

    // The fill in percent, 0 to 100.
    float GetBooster() const;

    void I_OnHitNoteEvent(GameEvents& sender, const GameEvents::HitNoteArgs& e);
    void I_OnMissNoteEvent(GameEvents& sender, const GameEvents::MissNoteArgs& e);
    void I_OnGameStartEvent(GameEvents& sender, const GameEvents::EventArgs& e);

    void BoostPreview();
    void Boost();
    void LoseBoost();
    void ResetBoost(float timeLength);
    // Bound to the combo control on screen.
    void ActiveCombo();
    void SetBoosterColor();

private:
    // This object's subscriptions, which end with it.
    std::vector<EventConnection> subscriptions_;
    // One row of the phase table: the label and the colours that a phase shows.
    struct PhaseLook {
        const char* label;
        const platform::ui::Gradient* particles;
        const platform::ui::Color* text;
    };
    PhaseLook LookOf(BoosterPhase phase) const;

    void LevelUp(BoosterPhase next);
    void EndReset();
    void StopFill();
    // Tweens the bar's fill; with no tween manager it jumps there, so the flags still clear.
    platform::tween::TweenHandle TweenBar(float z, float timeLength, platform::tween::Callback done = nullptr);

    platform::tween::TweenHandle fill_;
    platform::tween::TweenHandle preview_;
    platform::Ref<platform::ui::Vibration> vibration_;
};

}  // namespace spectrail
