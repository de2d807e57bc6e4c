#include "app/Autoplay.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/NoteComponents.h"
#include "input/PlayerInputHandler.h"
#include "platform/ecs/EntityManager.h"
#include "platform/ecs/World.h"
#include "platform/engine/Engine.h"
#include "platform/engine/PauseSwitch.h"
#include "scoring/BoosterBar.h"
#include "scoring/PlayerData.h"

namespace spectrail::app {

namespace {
// The lane handler's grace time: a lane entered this long ago is still armed.
constexpr float GRACE = 0.35f;
constexpr int NO_LANE = -1;
}  // namespace

bool Autoplay::ParseMode(const std::string& name, Mode& out) {
    if (name == "perfect") out = Mode::Perfect;
    else if (name == "idle") out = Mode::Idle;
    else if (name == "random") out = Mode::Random;
    else return false;
    return true;
}

void Autoplay::Attach(platform::Engine& engine) {
    if (mode_ == Mode::Idle && !combo_) return;
    engine.AddHook(platform::Engine::Stage::Input, [this, &engine] { BeforeFrame(engine); });
}

// The combo control, pressed as the on-screen one would be, as soon as a multiplier is held
// with something in the bar to spend: the hit that raises the phase empties the bar, and a
// combo on an empty bar would end in the frame it began.
void Autoplay::PressComboWhenHeld(platform::Engine& engine) {
    PlayerData* stats = PlayerData::Instance();
    if (!stats || stats->ComboActive || stats->boosterPhase == BoosterPhase::ZERO) return;
    platform::Object* object = engine.Find("BoosterBar");
    auto* booster = object ? object->GetComponent<BoosterBar>() : nullptr;
    if (!booster || booster->boosting || booster->resetBoost || !(booster->GetBooster() > 0.0f)) return;
    booster->ActiveCombo();
}

void Autoplay::BeforeFrame(platform::Engine& engine) {
    // A paused game takes no input: the player's hands rest with the game.
    if (auto* pause = engine.GetServices().Get<platform::PauseSwitch>(); pause && pause->IsPaused()) return;
    if (combo_) PressComboWhenHeld(engine);
    if (mode_ == Mode::Idle) return;
    const float now = engine.GetTime().RealtimeSinceStartup();
    const float step = std::max(engine.GetTime().UnscaledDeltaTime(), 1.0f / 240.0f);
    const int lane = mode_ == Mode::Perfect ? PlanPerfect(now, step) : PlanRandom(now);
    if (lane != NO_LANE) Lean(engine, lane, now);
}

bool Autoplay::Armed(int lane, float at) const { return !(at > entered_[static_cast<size_t>(lane)] + GRACE); }

// The notes due at the earliest coming judging frame need their lanes armed in that frame. A
// lane stays armed for the grace time after it was entered, so the lanes that will not be
// armed by then are visited one per frame, ending a frame before the judging frame: the
// current lane, if it is among them, last (by staying or coming back to it).
int Autoplay::PlanPerfect(float now, float frameStep) {
    auto* world = platform::Engine::Current()->GetServices().Get<platform::ecs::World>();
    if (!world) return NO_LANE;
    float first = 1e30f;
    world->Manager().ForEach<const NoteTag, const NoteBeatTimeComponent>(
        [&](const NoteTag&, const NoteBeatTimeComponent& beat) { first = std::min(first, beat.Value); });
    if (first == 1e30f) return NO_LANE;
    const float framesAway = first <= now ? 0.0f : std::ceil((first - now) / frameStep - 1e-3f);
    const float judgeAt = now + framesAway * frameStep;
    std::array<bool, 3> due{};
    world->Manager().ForEach<const NoteTag, const NoteBeatTimeComponent, const NoteIndexComponent>(
        [&](const NoteTag&, const NoteBeatTimeComponent& beat, const NoteIndexComponent& lane) {
            if (beat.Value <= judgeAt + 1e-4f && lane.Value >= 0 && lane.Value < 3)
                due[static_cast<size_t>(lane.Value)] = true;
        });
    int visits = 0;
    int next = NO_LANE;
    for (int l = 0; l < 3; ++l) {
        if (!due[static_cast<size_t>(l)] || Armed(l, judgeAt)) continue;
        ++visits;
        if (l != lane_ && next == NO_LANE) next = l;
    }
    if (next == NO_LANE) return NO_LANE;  // only the lane we stand in is wanted: stay
    // One frame to spare: a note swapped for its combo look is off the track for a frame, and
    // may be judged in the very frame its replacement appears.
    if (framesAway > static_cast<float>(visits)) return NO_LANE;  // not yet
    return next;
}

int Autoplay::PlanRandom(float now) {
    if (now < holdUntil_) return NO_LANE;
    holdUntil_ = now + 0.1f + 0.4f * random_.Value();
    return random_.Range(0, 3);
}

void Autoplay::Lean(platform::Engine& engine, int lane, float now) {
    if (lane != lane_) entered_[static_cast<size_t>(lane)] = now;
    lane_ = lane;
    PlayerInputHandler* input = PlayerInputHandler::I();
    if (input && input->inputMobile) {
        // Touch: hold the side control of the lane, release both for the centre.
        input->TurnRight(lane == 0);
        input->TurnLeft(lane == 2);
        return;
    }
    engine.GetInput().SetAxis("Horizontal", lane == 0 ? 1.0f : (lane == 2 ? -1.0f : 0.0f));
}

}  // namespace spectrail::app
