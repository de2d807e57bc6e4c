// PlayerVisual: event reactions of the player's marker. Hit effects are pooled per lane and
// restarted by switching their object off and on; the hop is two chained tweens whose
// callbacks hold nothing but this object, so a warm game reacts to a hit without allocating.
#include "presentation/PlayerVisual.h"

#include <string>

#include "audio/LevelGenerater.h"
#include "core/CuePlayer.h"
#include "core/GameAssets.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Object.h"
#include "platform/tween/TweenManager.h"
#include "platform/tween/TweenOptions.h"
#include "platform/ui/ParticleEffect.h"

namespace spectrail {

namespace {

using platform::tween::TweenManager;
using platform::tween::TweenOptions;

constexpr float BAD_NOTE_VOLUME = 0.15f;
constexpr float NEW_RECORD_VOLUME = 0.5f;
constexpr const char* NEW_RECORD_TEXT = "New Record Score!";

}  // namespace

// Also the initial value of all three lane templates, so a lane goes without an effect only when
// its template has been set to empty.
platform::Object& MakeDefaultHitEffect(platform::Engine& engine, platform::Object& parent) {
    platform::Object& object = engine.CreateObject("HitEffect", &parent);
    object.AddComponent<platform::ui::ParticleEffect>();
    return object;
}

platform::SingletonSlot<PlayerVisual> PlayerVisual::_i;

void PlayerVisual::Awake() {
    if (!_i.Claim(*this)) return;
}

void PlayerVisual::Start() {
    ReportMissingParts();
    GameEvents& bus = *GameEvents::I();
    subscriptions_.push_back(bus.OnHitNoteEvent.Subscribe<&PlayerVisual::I_OnHitNoteEvent>(this));
    subscriptions_.push_back(bus.OnMissNoteEvent.Subscribe<&PlayerVisual::I_OnMissNoteEvent>(this));
    subscriptions_.push_back(bus.OnTrackChangeEvent.Subscribe<&PlayerVisual::I_OnTrackChangeEvent>(this));
    subscriptions_.push_back(bus.OnGameOverEvent.Subscribe<&PlayerVisual::I_OnGameOverEvent>(this));
    subscriptions_.push_back(bus.OnGameStartEvent.Subscribe<&PlayerVisual::I_OnGameStartEvent>(this));
    subscriptions_.push_back(bus.OnNewRecordEvent.Subscribe<&PlayerVisual::I_OnNewRecordEvent>(this));
    // Read once, before any hop has moved the body. Both legs of a hop aim at heights worked out
    // from this stored number, so rapid hits can't add up to a drift. Without a body it stays at
    // its default.
    if (const platform::Object* body = bodyTransform.Get()) boomerX = body->GetTransform().WorldPosition().y;
    // Until this has run the rings are empty, and PlayFX returns early on an empty ring.
    InitializeFX();
    if (platform::Object* button = finishButton.Get()) button->SetActive(false);
}

// Only logs. Each gap is tolerated where the part is used, by a null check there, so the per-hit
// code can stay silent instead of logging on every note.
void PlayerVisual::ReportMissingParts() const {
    if (!finishButton) platform::Log::Write("PlayerVisual has no finish button; none is shown during the game");
    if (!textPoolNewRecord) platform::Log::Write("PlayerVisual has no new-record pool; a new best score is only heard");
    if (!bodyTransform) platform::Log::Write("PlayerVisual has no body; hits give no hop");
    if (!GameOver) platform::Log::Write("PlayerVisual has no result panel; the game ends without one");
    if (!yellowFXPf) platform::Log::Write("PlayerVisual has no yellowFXPf; hits on lane 0 show no effect");
    if (!redFXPf) platform::Log::Write("PlayerVisual has no redFXPf; hits on lane 1 show no effect");
    if (!blueFXPf) platform::Log::Write("PlayerVisual has no blueFXPf; hits on lane 2 show no effect");
    if (!GetEngine().GetServices().Get<TweenManager>()) {
        platform::Log::Write("PlayerVisual found no tween manager; hits give no hop");
    }
}

// The two reactions are independent: the effect restarts on each hit, while a hop still running
// swallows the next one. With the default timeLenght of 0.08, two hits 0.05 seconds apart give two
// effects and one hop.
void PlayerVisual::I_OnHitNoteEvent(GameEvents&, const GameEvents::HitNoteArgs& e) {
    PlayFX(e.noteIndex);
    Boomer();
}

void PlayerVisual::I_OnMissNoteEvent(GameEvents&, const GameEvents::MissNoteArgs&) {
    CuePlayer::Play(GameAssets::I()->bad_note(), BAD_NOTE_VOLUME);
}

void PlayerVisual::I_OnTrackChangeEvent(GameEvents&, const GameEvents::TrackChangeArgs& e) {
    MoveTo(static_cast<float>(e.trackIndex));
}

void PlayerVisual::I_OnGameOverEvent(GameEvents&, const GameEvents::EventArgs&) {
    // The type needs its namespace here because the member GameOver hides the class of the same
    // name.
    if (spectrail::GameOver* panel = GameOver.Get()) panel->Show();
}

void PlayerVisual::I_OnGameStartEvent(GameEvents&, const GameEvents::EventArgs&) {
    if (platform::Object* button = finishButton.Get()) button->SetActive(true);
}

void PlayerVisual::I_OnNewRecordEvent(GameEvents&, const GameEvents::EventArgs&) {
    if (TextPool* pool = textPoolNewRecord.Get()) pool->Play(NEW_RECORD_TEXT);
    CuePlayer::Play(GameAssets::I()->NewRecord, NEW_RECORD_VOLUME);
}

// With a note spacing of 1.5, lane 0 gives x = 1.5, lane 1 gives 0 and lane 2 gives -1.5. The
// exact float comparisons hold because a track change passes a converted int, and small whole
// numbers convert without rounding.
void PlayerVisual::MoveTo(float pos) {
    if (pos != 0.0f && pos != 1.0f && pos != 2.0f) return;
    const LevelGenerater* generator = LevelGenerater::I();
    if (!generator) {
        // Said once: the player changes lanes all song long.
        if (!warnedNoGenerator_) platform::Log::Write("PlayerVisual found no LevelGenerater; the marker stays put");
        warnedNoGenerator_ = true;
        return;
    }
    // Lane 0 lies to the right (+x), lane 2 to the left, one note spacing from the centre.
    const float x = (1.0f - pos) * generator->NoteSpace();
    platform::Transform& marker = GetTransform();
    // The position is read back first so that only x changes; height and depth stay as they were.
    glm::vec3 world = marker.WorldPosition();
    world.x = x;
    marker.SetWorldPosition(world);
}

void PlayerVisual::InitializeFX() {
    // A negative fxPool must become 0 before the cast to size_t below, which would turn -1 into an
    // enormous length.
    const int count = fxPool > 0 ? fxPool : 0;
    if (fxPool <= 0) platform::Log::Write("PlayerVisual fxPool is " + std::to_string(fxPool) + "; hits show no effect");
    platform::Object* parent = fxTransform.Get();
    if (!parent) {
        platform::Log::Write("PlayerVisual has no fxTransform; the hit effects sit under the marker");
        parent = &GetObject();
    }
    // Both arrays are indexed by lane, so their order must match each other and the cases in
    // RingOf.
    const ObjectTemplate* templates[] = {&yellowFXPf, &redFXPf, &blueFXPf};
    std::vector<platform::Ref<platform::Object>>* rings[] = {&yellowFX, &redFX, &blueFX};
    // Sized before filling, so the indexed writes below stay in range.
    for (auto* ring : rings) ring->assign(static_cast<size_t>(count), {});
    // Copy by copy, yellow, red and blue in turn, as the effects' parent lists them.
    for (size_t i = 0; i < static_cast<size_t>(count); ++i) {
        // With fxPool at 2 the children are made as yellow, red, blue, yellow, red, blue.
        for (int lane = 0; lane < 3; ++lane) (*rings[lane])[i] = MakeCopy(*templates[lane], *parent);
    }
}

// An empty template yields null, which still takes up its slot, so all three rings keep the same
// length and PlayFX skips the gap.
platform::Object* PlayerVisual::MakeCopy(const ObjectTemplate& pf, platform::Object& parent) {
    return pf ? &pf(GetEngine(), parent) : nullptr;
}

// Hands out pointers to the members themselves, so PlayFX advances the lane's stored index in
// place.
PlayerVisual::Ring PlayerVisual::RingOf(int trackIndex) {
    switch (trackIndex) {
        case 0:
            return {&yellowFX, &yellowIndex};
        case 1:
            return {&redFX, &redIndex};
        case 2:
            return {&blueFX, &blueIndex};
        default:
            return {nullptr, nullptr};
    }
}

// The index moves on before it is used: from 0 in a ring of five, hits play copies 1, 2, 3, 4 and
// then 0.
void PlayerVisual::PlayFX(int trackIndex) {
    const Ring ring = RingOf(trackIndex);
    if (!ring.copies || ring.copies->empty()) return;
    // The ring is fxPool long; counting on its own length keeps a later change of fxPool
    // from stepping past the copies that were made.
    int next = *ring.index + 1;
    // The index is a public field, so a negative value is caught as well as the step past the end.
    // A ring of one always lands on 0.
    if (next < 0 || next >= static_cast<int>(ring.copies->size())) next = 0;
    *ring.index = next;
    // The index is already stored, so a missing or destroyed copy costs one hit its effect and the
    // next hit moves on.
    platform::Object* copy = (*ring.copies)[static_cast<size_t>(next)].Get();
    if (!copy || copy->IsDestroyed()) return;
    // Off and on again within the frame restarts the effect from its beginning.
    copy->SetActive(false);
    copy->SetActive(true);
}

// By default the body climbs 0.1 in 0.04 seconds, then BoomerDown takes another 0.04 to bring it
// back.
void PlayerVisual::Boomer() {
    if (booming) return;
    platform::Object* body = bodyTransform.Get();
    TweenManager* tweens = GetEngine().GetServices().Get<TweenManager>();
    if (!body || body->IsDestroyed() || !tweens) return;
    // Set only after every check has passed, since an early return with the flag up would block
    // all later hops.
    booming = true;
    const float half = timeLenght * 0.5f;
    tweens->MoveLocalY(*body, boomerX + upLenght, half, TweenOptions().Then([this] { BoomerDown(); }));
}

// Runs when the upward leg ends. The body or the tween manager may have gone since then, so both
// are looked up again.
void PlayerVisual::BoomerDown() {
    platform::Object* body = bodyTransform.Get();
    TweenManager* tweens = GetEngine().GetServices().Get<TweenManager>();
    if (!body || body->IsDestroyed() || !tweens) {
        // No second leg will run to clear the flag, so it is cleared here; otherwise Boomer would
        // refuse every later hop.
        booming = false;
        return;
    }
    // The flag falls only when this leg ends, so no new hop starts while the body is still coming
    // down.
    tweens->MoveLocalY(*body, boomerX, timeLenght * 0.5f, TweenOptions().Then([this] { booming = false; }));
}

}  // namespace spectrail
