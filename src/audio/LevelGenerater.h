// LevelGenerater: turns the analyser's bands into notes on three lanes. On every beat it finds
// the loudest band, tests it against two running averages, picks a lane from the band's place
// in the spectrum and spawns a note that reaches the player one pre-render delay later, when
// the player hears the sound that made it. It also swaps notes for the combo system.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <glm/vec3.hpp>

#include "audio/EnityData.h"
#include "audio/TunedNoteRule.h"
#include "core/EventConnection.h"
#include "core/GameEvents.h"
#include "core/LevelControl.h"
#include "platform/ecs/EntityManager.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"
#include "platform/engine/SingletonSlot.h"

namespace spectrail {

class JAudio;

class LevelGenerater : public LevelControl {
public:
    // What the scene sets before the game starts (the level set-up writes noteSpeed as the game
    // starts); the generator only reads it.
    struct Tuning {
        bool loobTestMusic = false;
        bool useBuffer = true;
        bool useRealValue = true;
        float beatDelay = 0.05f;
        float lifeTimeDelay = 3.0f;
        float peakMultipy = 0.5f;
        int harmonicRange = 40;
        int midRange = 11;
        int bassRange = 2;
        float noteDelay = 0.085f;
        float noteOffset = 0.085f;
        float noteSpeed = 10.0f;
        float noteSpace = 1.5f;
        float noteComboRotationSpeed = 1.0f;
        // The shortest real time between two spawned notes; 0 lets every qualifying beat spawn.
        float minNoteSpacing = 0.0f;
    };
    // What a game builds up as it runs: the notes counted, the switch, the beat cooldown and the
    // two running averages, which cover every beat handled since the generator was made.
    struct Running {
        int totalNote = 0;
        bool levelGeneraterActive = false;
        float noteCooldown = 0.0f;
        float threshold = 0.0f;
        float sumThreshold = 0.0f;
        float sumCount = 0.0f;
        float avgGlobal = 0.0f;
        float avgSum = 0.0f;
        float avgCount = 0.0f;
    };

    // Set in the scene: the analyser and the six note templates.
    platform::Ref<spectrail::JAudio> jAudio;
    std::vector<platform::Object*> noteTemplates;
    Tuning tuning;

    static LevelGenerater* I() { return _i.Get(); }

    void Awake() override;

    float GetTimeSinceStartUp() const;
    spectrail::JAudio* JAudio() const { return jAudio.Get(); }
    float NoteSpace() const { return tuning.noteSpace; }
    int TotalNote() const { return running_.totalNote; }
    float NoteSpeed() const { return tuning.noteSpeed; }
    void SetNoteSpeed(float value) override { tuning.noteSpeed = value; }
    // The running state, to read: only the generator itself moves it.
    const Running& State() const { return running_; }

    void EnableLevelGenerater() override;
    void DisableLevelGenerater() override;
    SongPlayback* Playback() const override;
    void ActiveCombo(int32_t noteIndex, int64_t bitBoard, float beatTime, glm::vec3 pos);
    void ResetCombo(int32_t noteIndex, int64_t bitBoard, float beatTime, glm::vec3 pos);

    void I_OnBeatEvent(GameEvents& sender, const GameEvents::BeatArgs& e);
    void I_OnNoteBeatEvent(GameEvents& sender, const GameEvents::EventArgs& e);

    bool NoteCooldown();
    bool isPeak(float value);
    void SpawnNote(int noteIndex, bool peak);
    // SpawnNote for a sound analysed at real time `when` (at or before now): the note's times
    // count from `when`, and it starts as far along the track as it would have travelled since.
    void SpawnNoteAt(int noteIndex, bool peak, float when);
    void SpawnSpecielNote(int32_t noteIndex, int64_t bitBoard, float beatTime, glm::vec3 pos);
    void SpawnNormalNote(int32_t noteIndex, int64_t bitBoard, float beatTime, glm::vec3 pos);
    platform::ecs::EntityTemplate GetEntityTemplate(const platform::Object* templateObject) const;

    // The Tuned chart style: notes on the rises of the sound instead of the loudest band's
    // peaks. Set by the scene before the game starts; none keeps the generator's own rule.
    void UseTunedRule(std::unique_ptr<TunedNoteRule> rule) { tunedRule_ = std::move(rule); }
    bool Tuned() const { return tunedRule_ != nullptr; }

private:
    // This object's subscriptions, which end with it.
    std::vector<EventConnection> subscriptions_;
    platform::Coroutine wt(int32_t noteIndex, int64_t bitBoard, float beatTime, glm::vec3 pos);
    platform::Coroutine rt(int32_t noteIndex, int64_t bitBoard, float beatTime, glm::vec3 pos);
    void CreateEntitiesTemplate();
    void CreateEntitiesDataList(const std::vector<platform::Object*>& templates);
    int ChooseLane(int loudestIndex, float loudest) const;
    void TunedBeat();
    // The entity made from template `index` of noteTemplates, or none (with one log line).
    platform::ecs::Entity InstantiateTemplate(int index);

    // Built at creation: the converted note templates and the entity store they live in.
    std::vector<EnityData> EntitiesData;
    platform::ecs::EntityManager* manager = nullptr;
    Running running_;
    float lastSpawnTime_ = -1.0e30f;
    bool warnedMissingTemplate_ = false;
    std::unique_ptr<TunedNoteRule> tunedRule_;
    // Its own slot beside the core one, so it is found without a cast.
    static platform::SingletonSlot<LevelGenerater> _i;
    // Tests set up a running state without playing a song through it.
    friend struct LevelGeneraterProbe;
};

}  // namespace spectrail
