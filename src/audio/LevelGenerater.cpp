/*
 * Turns the analyser's beats into note entities that reach the player in time with the audible
 * copy of the song. Awake converts the template objects once, and EnableLevelGenerater subscribes
 * to the events and starts the song. Each Beat then goes either to the tuned rule or to the
 * running averages kept here, and a beat that passes spawns a note one pre-render delay ahead.
 * ActiveCombo and ResetCombo later put a combo or a plain note in at a given place, keeping the
 * beat time they are handed.
 */
#include "audio/LevelGenerater.h"

#include <algorithm>

#include "audio/JAudio.h"
#include "core/BitBoard.h"
#include "core/GameAssets.h"
#include "core/GameSettings.h"
#include "core/NoteComponents.h"
#include "platform/ecs/ObjectConversion.h"
#include "platform/ecs/Translation.h"
#include "platform/ecs/World.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Object.h"

namespace spectrail {

namespace {
constexpr int LANE_COUNT = 3;
// noteTemplates holds the plain notes of lanes 0 to 2 first, then their combo forms: lane 1 uses
// template 1 or 4.
constexpr int COMBO_TEMPLATE_OFFSET = 3;
// The lowest finite float: a wait that is over as soon as the engine next looks at it.
constexpr float NEXT_FRAME_WAIT = -3.4028235e38f;

// Has to match the delay JAudio puts between its two copies, down to the 1 s used without
// settings, or the notes would arrive off the music.
float PreRenderDelay() {
    GameSettings* settings = GameSettings::Instance();
    return settings ? settings->GetPreRederSettings() : 1.0f;
}
}  // namespace

platform::SingletonSlot<LevelGenerater> LevelGenerater::_i;

SongPlayback* LevelGenerater::Playback() const { return jAudio.Get(); }

void LevelGenerater::Awake() {
    if (!_i.Claim(*this) || !ClaimLevel()) return;
    CreateEntitiesTemplate();
}

// The list is emptied first, so a second call leaves no stale or doubled templates.
void LevelGenerater::CreateEntitiesTemplate() {
    EntitiesData.clear();
    auto* world = GetEngine().GetServices().Get<platform::ecs::World>();
    manager = world ? &world->Manager() : nullptr;
    CreateEntitiesDataList(noteTemplates);
}

void LevelGenerater::CreateEntitiesDataList(const std::vector<platform::Object*>& templates) {
    if (!manager) return;
    for (platform::Object* t : templates) {
        // A skipped null shifts the later entries, so positions here may differ from those in
        // noteTemplates; that is why GetEntityTemplate searches by object and not by index.
        if (!t) continue;
        EntitiesData.push_back({t, platform::ecs::ConvertObject(*manager, *t)});
    }
}

platform::ecs::EntityTemplate LevelGenerater::GetEntityTemplate(const platform::Object* templateObject) const {
    platform::ecs::EntityTemplate found;
    for (const EnityData& d : EntitiesData) {
        if (d.template_ == templateObject) found = d.entityTemplate;  // the last match wins
    }
    return found;
}

float LevelGenerater::GetTimeSinceStartUp() const { return GetEngine().GetTime().RealtimeSinceStartup(); }

void LevelGenerater::EnableLevelGenerater() {
    // A second call would subscribe twice and restart the song.
    if (running_.levelGeneraterActive) return;
    running_.levelGeneraterActive = true;
    subscriptions_.push_back(GameEvents::I()->OnBeatEvent.Subscribe<&LevelGenerater::I_OnBeatEvent>(this));
    subscriptions_.push_back(GameEvents::I()->OnNoteBeatEvent.Subscribe<&LevelGenerater::I_OnNoteBeatEvent>(this));
    if (jAudio) {
        jAudio->StartRenderSong(GameAssets::I()->Music, tuning.beatDelay, tuning.useBuffer, tuning.useRealValue,
                                tuning.loobTestMusic);
    }
}

void LevelGenerater::DisableLevelGenerater() {
    // Looping test music keeps the generator on: this call then does nothing.
    if (tuning.loobTestMusic || !running_.levelGeneraterActive) return;
    running_.levelGeneraterActive = false;
    subscriptions_.clear();  // leaves the Beat and NoteBeat lists
    if (jAudio) jAudio->StopRenderSong();
}

void LevelGenerater::I_OnBeatEvent(GameEvents&, const GameEvents::BeatArgs& e) {
    // AnalyseHops refills the analyser's raw bands, which e.Samples may be a view of, so this path
    // leaves e.Samples unread.
    if (tunedRule_) {
        TunedBeat();
        return;
    }
    if (NoteCooldown()) return;
    float loudest = 0.0f;
    int loudestIndex = 0;
    float sum = 0.0f;
    for (size_t i = 0; i < e.Samples.size(); ++i) {
        if (e.Samples[i] > loudest) {
            loudest = e.Samples[i];
            loudestIndex = static_cast<int>(i);
        }
        sum += e.Samples[i];
    }
    // Called apart from the test below because it also feeds the running mean of peaks, which has
    // to count quiet beats too.
    const bool peak = isPeak(loudest);
    // An empty beat divides by 1, adding 0 to the average instead of NaN, which would stay in the
    // sum for good.
    const float count = e.Samples.empty() ? 1.0f : static_cast<float>(e.Samples.size());
    running_.avgSum += sum / count;
    running_.avgCount += 1.0f;
    running_.avgGlobal = running_.avgSum / running_.avgCount;
    if (!(loudest >= running_.avgGlobal && peak)) return;
    // Silence is no sound to play to: with nothing above zero every test above passes (0 >= 0),
    // which would fill a silent passage with notes.
    if (!(loudest > 0.0f)) return;
    // The spacing keeps a dense passage playable; the averages above still see every beat.
    const float now = GetTimeSinceStartUp();
    // Measured from the last note spawned: a beat refused here does not lengthen the wait.
    if (now < lastSpawnTime_ + tuning.minNoteSpacing) return;
    lastSpawnTime_ = now;
    SpawnNote(ChooseLane(loudestIndex, loudest), false);
}

// The Tuned rule reads the raw bands whatever the analyser raises: a rise is measured on the
// sound itself, not on a smoothed or normalised copy of it.
void LevelGenerater::TunedBeat() {
    // The type is qualified because the member JAudio() hides the class name here.
    spectrail::JAudio* analyser = JAudio();
    if (!analyser) return;
    const double now = GetEngine().GetTime().RealtimeSinceStartupDouble();
    // One beat can cover several hops, so this may spawn several notes, each at its own hop's time
    // and not at the time of the frame.
    analyser->AnalyseHops(now, [this](std::span<const float> bands, double time) {
        if (auto note = tunedRule_->Step(bands, time)) SpawnNoteAt(note->lane, false, static_cast<float>(note->time));
    });
}

// Bounds belong to the group below them. With harmonicRange 30 and midRange 10, band 31 gives lane
// 0, bands 11 to 30 lane 1, and bands 0 to 10 lane 2, or lane 1 when louder than bassRange.
int LevelGenerater::ChooseLane(int loudestIndex, float loudest) const {
    if (loudestIndex > tuning.harmonicRange) return 0;
    if (loudestIndex > tuning.midRange) return 1;
    if (loudest > static_cast<float>(tuning.bassRange)) return 1;
    return 2;
}

// True means the beat is refused. The time stored is the present one, so this stops a second beat
// at the same clock reading; the gap between notes comes from minNoteSpacing.
bool LevelGenerater::NoteCooldown() {
    const float now = GetTimeSinceStartUp();
    if (now > running_.noteCooldown) {
        running_.noteCooldown = now;
        return false;
    }
    return true;
}

// The value joins the mean before it is compared with it. A sum of 1.5 over 3 beats and a value of
// 0.9 give 2.4 / 4 = 0.6; with a multiplier of 1.4 the bar is 0.84 and the value passes.
bool LevelGenerater::isPeak(float value) {
    running_.sumThreshold += value;
    running_.sumCount += 1.0f;
    running_.threshold = running_.sumThreshold / running_.sumCount;
    return value >= running_.threshold * tuning.peakMultipy;
}

// Counts NoteBeat events, not spawns, so the combo respawns below add nothing themselves.
void LevelGenerater::I_OnNoteBeatEvent(GameEvents&, const GameEvents::EventArgs&) { ++running_.totalNote; }

// Gives a null entity when there is no manager as well, so a caller that has checked the result
// may use `manager`. A bad index passes on an empty template, and only the first failure is
// logged.
platform::ecs::Entity LevelGenerater::InstantiateTemplate(int index) {
    platform::ecs::EntityTemplate tpl;
    if (index >= 0 && index < static_cast<int>(noteTemplates.size())) tpl = GetEntityTemplate(noteTemplates[index]);
    const platform::ecs::Entity e = manager ? manager->Instantiate(tpl) : platform::ecs::Entity::Null();
    if (e.IsNull() && !warnedMissingTemplate_) {
        warnedMissingTemplate_ = true;
        platform::Log::Write("No note template at index " + std::to_string(index) + ": notes are skipped");
    }
    return e;
}

void LevelGenerater::SpawnNote(int noteIndex, bool peak) { SpawnNoteAt(noteIndex, peak, GetTimeSinceStartUp()); }

void LevelGenerater::SpawnNoteAt(int noteIndex, bool peak, float when) {
    const float now = GetTimeSinceStartUp();
    const float pre = PreRenderDelay();
    // Keeps a lane outside 0 to 2 from picking a combo template.
    noteIndex = std::clamp(noteIndex, 0, LANE_COUNT - 1);
    const platform::ecs::Entity e = InstantiateTemplate(peak ? COMBO_TEMPLATE_OFFSET : noteIndex);
    if (e.IsNull()) return;
    const float x = noteIndex == 0 ? tuning.noteSpace : (noteIndex == 1 ? 0.0f : -tuning.noteSpace);
    // The note has travelled since `when` already, and this frame's movement, which runs after
    // the spawn, moves it once more: placed back by that frame, it crosses the player's plane
    // in the frame in which it is judged instead of a frame or two before.
    const float travelled = (now - when) * tuning.noteSpeed;
    const float thisFrame = GetEngine().GetTime().DeltaTime() * tuning.noteSpeed;
    // With speed 10, offset 0, a pre-render delay of 1 s, a note 0.05 s old and a frame of 0.02 s,
    // z is 10 - 0.5 + 0.2 = 9.7. This frame's move leaves 9.5, which takes 0.95 s more: the note
    // arrives exactly 1 s after `when`.
    const float z = tuning.noteOffset + pre * tuning.noteSpeed - travelled + thisFrame;
    manager->SetComponentData(e, platform::ecs::Translation{glm::vec3(x, 0.0f, z)});
    manager->AddComponent(e, BitBoardComponent{BitBoard::GetNoteBitBoard(noteIndex)});
    // This and the beat time below are points on the startup clock, not durations.
    manager->AddComponent(e, LifeTimeComponent{pre + when + tuning.lifeTimeDelay});
    manager->AddComponent(e, NoteTag{});
    manager->AddComponent(e, NoteBeatTimeComponent{pre + (when + tuning.noteDelay)});
    manager->AddComponent(e, MoveForwardTag{});
    manager->AddComponent(e, MoveSpeed{-tuning.noteSpeed});
    manager->AddComponent(e, NoteIndexComponent{noteIndex});
}

void LevelGenerater::ActiveCombo(int32_t noteIndex, int64_t bitBoard, float beatTime, glm::vec3 pos) {
    StartCoroutine(wt(noteIndex, bitBoard, beatTime, pos));
}

void LevelGenerater::ResetCombo(int32_t noteIndex, int64_t bitBoard, float beatTime, glm::vec3 pos) {
    StartCoroutine(rt(noteIndex, bitBoard, beatTime, pos));
}

// The parameters are taken by value because the coroutine outlives the call that started it;
// references could dangle after the wait. The position is used as given, with no travel added for
// the wait.
platform::Coroutine LevelGenerater::wt(int32_t noteIndex, int64_t bitBoard, float beatTime, glm::vec3 pos) {
    co_await platform::WaitForSeconds{NEXT_FRAME_WAIT};
    SpawnSpecielNote(noteIndex, bitBoard, beatTime, pos);
}

platform::Coroutine LevelGenerater::rt(int32_t noteIndex, int64_t bitBoard, float beatTime, glm::vec3 pos) {
    co_await platform::WaitForSeconds{NEXT_FRAME_WAIT};
    SpawnNormalNote(noteIndex, bitBoard, beatTime, pos);
}

// `beatTime` is already the final time on the startup clock, so no pre-render or note delay is
// added again. The index is not clamped: one without a template spawns nothing.
void LevelGenerater::SpawnSpecielNote(int32_t noteIndex, int64_t bitBoard, float beatTime, glm::vec3 pos) {
    const platform::ecs::Entity e = InstantiateTemplate(noteIndex + COMBO_TEMPLATE_OFFSET);
    if (e.IsNull()) return;
    manager->SetComponentData(e, platform::ecs::Translation{pos});
    manager->AddComponent(e, BitBoardComponent{bitBoard});
    manager->AddComponent(e, LifeTimeComponent{tuning.lifeTimeDelay + beatTime});
    manager->AddComponent(e, NoteComboTag{});
    manager->AddComponent(e, NoteTag{});
    manager->AddComponent(e, NoteBeatTimeComponent{beatTime});
    manager->AddComponent(e, MoveForwardTag{});
    manager->AddComponent(e, MoveSpeed{-tuning.noteSpeed});
    manager->AddComponent(e, NoteIndexComponent{noteIndex});
    manager->AddComponent(e, RotationSpeed{tuning.noteComboRotationSpeed});
}

// The plain counterpart, without the combo tag and the rotation. The component list is written out
// in each of the three spawn methods, so one that every note needs has to be added to all three.
void LevelGenerater::SpawnNormalNote(int32_t noteIndex, int64_t bitBoard, float beatTime, glm::vec3 pos) {
    const platform::ecs::Entity e = InstantiateTemplate(noteIndex);
    if (e.IsNull()) return;
    manager->SetComponentData(e, platform::ecs::Translation{pos});
    manager->AddComponent(e, BitBoardComponent{bitBoard});
    manager->AddComponent(e, LifeTimeComponent{tuning.lifeTimeDelay + beatTime});
    manager->AddComponent(e, NoteTag{});
    manager->AddComponent(e, NoteBeatTimeComponent{beatTime});
    manager->AddComponent(e, MoveForwardTag{});
    manager->AddComponent(e, MoveSpeed{-tuning.noteSpeed});
    manager->AddComponent(e, NoteIndexComponent{noteIndex});
}

}  // namespace spectrail
