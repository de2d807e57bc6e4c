#include "scoring/BoosterBar.h"

#include <algorithm>
#include <utility>

#include "core/CuePlayer.h"
#include "core/GameAssets.h"
#include "platform/culture/Format.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Object.h"
#include "platform/tween/TweenManager.h"
#include "scoring/PlayerData.h"

namespace spectrail {

namespace {

using platform::tween::TweenManager;

constexpr float FULL_PERCENT = 100.0f;
constexpr float STAR_AVAILABLE_VOLUME = 0.25f;
constexpr float STAR_DEPLOYED_VOLUME = 0.15f;
constexpr float BAD_NOTE_VOLUME = 0.2f;

// The phase one full bar above this one; false at EIGHT (and for anything outside the steps).
bool NextPhase(BoosterPhase phase, BoosterPhase& next) {
    const auto value = static_cast<int32_t>(phase);
    if (value < static_cast<int32_t>(BoosterPhase::ZERO) || value >= static_cast<int32_t>(BoosterPhase::EIGHT)) {
        return false;
    }
    next = static_cast<BoosterPhase>(value + 1);
    return true;
}

}  // namespace

void BoosterBar::Start() {
    GameEvents& bus = *GameEvents::I();
    subscriptions_.push_back(bus.OnHitNoteEvent.Subscribe<&BoosterBar::I_OnHitNoteEvent>(this));
    subscriptions_.push_back(bus.OnMissNoteEvent.Subscribe<&BoosterBar::I_OnMissNoteEvent>(this));
    subscriptions_.push_back(bus.OnGameStartEvent.Subscribe<&BoosterBar::I_OnGameStartEvent>(this));
    playerData = PlayerData::Instance();
    if (PlayerData* stats = playerData.Get()) {
        stats->boosterPhase = BoosterPhase::ZERO;
    } else {
        platform::Log::Write("BoosterBar found no PlayerData; the multiplier stays at x1");
    }
    if (!boosterBar) platform::Log::Write("BoosterBar has no bar object; hits cannot fill it");
    if (!GetEngine().GetServices().Get<TweenManager>()) {
        platform::Log::Write("BoosterBar found no tween manager; the bar jumps instead of sliding");
    }
    vibration_ = GetObject().GetComponentInChildren<platform::ui::Vibration>();
    if (!vibration_) platform::Log::Write("BoosterBar has no Vibration; a lost multiplier does not buzz");
    SetBoosterColor();
}

float BoosterBar::GetBooster() const {
    const platform::Object* bar = boosterBar.Get();
    return bar ? bar->GetTransform().localScale.z * FULL_PERCENT : 0.0f;
}

void BoosterBar::I_OnHitNoteEvent(GameEvents&, const GameEvents::HitNoteArgs&) { Boost(); }

void BoosterBar::I_OnMissNoteEvent(GameEvents&, const GameEvents::MissNoteArgs&) { LoseBoost(); }

void BoosterBar::I_OnGameStartEvent(GameEvents&, const GameEvents::EventArgs&) { BoostPreview(); }

void BoosterBar::BoostPreview() {
    TweenBar(1.0f, 0.0f);
    preview_ = TweenBar(0.0f, initBoosterTimeLength);
}

void BoosterBar::Boost() {
    PlayerData* stats = playerData.Get();
    if (!stats || resetBoost || boosting) return;
    // The preview is only a show: a hit while it runs starts from empty, so the full bar of the
    // preview never hands out a free level-up or fill.
    if (preview_.IsRunning()) {
        preview_.Cancel();
        TweenBar(0.0f, 0.0f);
    }
    if (GetBooster() >= FULL_PERCENT) {
        BoosterPhase next{};
        if (!NextPhase(stats->boosterPhase, next)) return;
        LevelUp(next);
    }
    boosting = true;
    const float current = GetBooster() / FULL_PERCENT;
    const float target = std::clamp(current + boostAmount / FULL_PERCENT, 0.0f, 1.0f);
    fill_ = TweenBar(target, addBoosterTimeLength, [this] { boosting = false; });
}

void BoosterBar::LevelUp(BoosterPhase next) {
    GameAssets& assets = *GameAssets::I();
    if (next == BoosterPhase::EIGHT) {
        // The top phase keeps the bar full: there is nothing left to fill toward.
        CuePlayer::Play(assets.star_available, STAR_AVAILABLE_VOLUME);
    } else {
        CuePlayer::Play(assets.boostlevelup());
        TweenBar(0.0f, 0.0f);
    }
    playerData->boosterPhase = next;
    SetBoosterColor();
}

void BoosterBar::LoseBoost() {
    PlayerData* stats = playerData.Get();
    if (!stats || stats->boosterPhase == BoosterPhase::ZERO || resetBoost) return;
    ResetBoost(resetBoosterTimeLength);
    CuePlayer::Play(GameAssets::I()->ui_lose_multiplier);
    if (platform::ui::Vibration* buzz = vibration_.Get()) buzz->Vibrate();
    GameEvents::LoseMultiplier();
}

void BoosterBar::ResetBoost(float timeLength) {
    PlayerData* stats = playerData.Get();
    if (!stats || resetBoost || stats->boosterPhase == BoosterPhase::ZERO) return;
    resetBoost = true;
    StopFill();
    TweenBar(0.0f, timeLength, [this] { EndReset(); });
}

void BoosterBar::EndReset() {
    if (PlayerData* stats = playerData.Get()) {
        if (stats->ComboActive) {
            stats->ComboActive = false;
            GameEvents::ComboDeActive();
        }
        stats->boosterPhase = BoosterPhase::ZERO;
    }
    resetBoost = false;
    SetBoosterColor();
}

void BoosterBar::StopFill() {
    // A fill step left running would outlast a short drain and leave the bar part full
    // after the multiplier is gone; the drain alone decides where the bar ends.
    if (!boosting) return;
    fill_.Cancel();
    boosting = false;
}

void BoosterBar::ActiveCombo() {
    PlayerData* stats = playerData.Get();
    if (!stats) return;
    GameAssets& assets = *GameAssets::I();
    if (stats->boosterPhase == BoosterPhase::ZERO) {
        CuePlayer::Play(assets.bad_note(), BAD_NOTE_VOLUME);
        return;
    }
    stats->ComboActive = true;
    CuePlayer::Play(assets.star_deployed, STAR_DEPLOYED_VOLUME);
    // Announced before the drain starts: an empty bar drains in no time and ends the combo
    // inside ResetBoost, and its end must not be heard before its start.
    GameEvents::ComboActive();
    ResetBoost(GetBooster() / FULL_PERCENT * comboBoosterTimeLength);
}

BoosterBar::PhaseLook BoosterBar::LookOf(BoosterPhase phase) const {
    switch (phase) {
        case BoosterPhase::ZERO:
            return {"0", &phaseTWO, &phaseTextTWO};
        case BoosterPhase::TWO:
            return {"2", &phaseTHREE, &phaseTextTHREE};
        case BoosterPhase::TREE:
            return {"3", &phaseFORE, &phaseTextFORE};
        case BoosterPhase::FOUR:
            return {"4", &phaseEIGHT, &phaseTextEIGHT};
        case BoosterPhase::EIGHT:
            return {"8", &phaseMAX, &phaseTextMAX};
    }
    return {"", nullptr, nullptr};
}

void BoosterBar::SetBoosterColor() {
    const PlayerData* stats = playerData.Get();
    const PhaseLook look = LookOf(stats ? stats->boosterPhase : BoosterPhase::ZERO);
    platform::ui::Text3D* text = boostTextDisplay.Get();
    if (text && look.text) text->SetColor(*look.text);
    if (platform::ui::ParticleEffect* effect = boosterParticle.Get(); effect && look.particles) {
        effect->SetColorOverLifetime(*look.particles);
    }
    if (text) text->SetText(platform::culture::Format("{0}", look.label));
}

platform::tween::TweenHandle BoosterBar::TweenBar(float z, float timeLength, platform::tween::Callback done) {
    platform::Object* bar = boosterBar.Get();
    // An object on its way out gets no tween and so no callback; treat it as gone.
    if (bar && bar->IsDestroyed()) bar = nullptr;
    if (TweenManager* tweens = GetEngine().GetServices().Get<TweenManager>(); bar && tweens) {
        return tweens->ScaleLocalZ(*bar, z, timeLength,
                                   platform::tween::TweenOptions(boosterLeanType).Then(std::move(done)));
    }
    if (bar) bar->GetTransform().localScale.z = z;
    if (done) done();
    return {};
}

}  // namespace spectrail
