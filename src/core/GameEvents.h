// GameEvents: the game scene's event bus. The parts of a running game report what happened
// only through its twelve events; the bus is made on first use and belongs to the scene in
// which it was made, so every subscription ends with that scene.
#pragma once

#include <cstdint>
#include <span>

#include "core/GameEvent.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"
#include "platform/engine/SingletonSlot.h"

namespace spectrail {

class GameEvents : public platform::Behaviour {
public:
    struct EventArgs {};
    struct HitNoteArgs {
        int32_t noteIndex;
    };
    struct MissNoteArgs {
        int32_t noteIndex;
    };
    struct TrackChangeArgs {
        int32_t trackIndex;
    };
    // The analyser's own working buffer, not a copy: valid during the raise only.
    struct BeatArgs {
        std::span<float> Samples;
    };

    static GameEvents* I() { return _i.Get() ? _i.Get() : Make(); }
    static const EventArgs Empty;

    GameEvent<HitNoteArgs> OnHitNoteEvent;
    GameEvent<MissNoteArgs> OnMissNoteEvent;
    GameEvent<TrackChangeArgs> OnTrackChangeEvent;
    GameEvent<EventArgs> OnGameStartEvent;
    GameEvent<EventArgs> OnGameStopEvent;
    GameEvent<EventArgs> OnNoteBeatEvent;
    GameEvent<BeatArgs> OnBeatEvent;
    GameEvent<EventArgs> OnComboActiveEvent;
    GameEvent<EventArgs> OnComboDeActiveEvent;
    GameEvent<EventArgs> OnGameOverEvent;
    GameEvent<EventArgs> OnLoseMultiplierEvent;
    GameEvent<EventArgs> OnNewRecordEvent;

    static void HitNote(int32_t noteIndex);
    static void MissNote(int32_t noteIndex);
    static void TrackChange(int32_t trackIndex);
    static void GameStart();
    static void GameStop();
    static void NoteBeat();
    static void Beat(std::span<float> samples);
    static void ComboActive();
    static void ComboDeActive();
    static void GameOver();
    static void LoseMultiplier();
    static void NewRecord();

    // How many argument records this bus has made: a raise with no subscriber makes none.
    int64_t ArgumentRecordsMade() const { return argumentRecordsMade_; }

    void Awake() override;

private:
    template <class Args, class... Values>
    static void RaiseWithRecord(GameEvent<Args> GameEvents::*event, Values... values);
    static void RaiseEmpty(GameEvent<EventArgs> GameEvents::*event);

    // The bus of the running engine's scene, or none when no engine runs.
    static GameEvents* Make();

    static platform::SingletonSlot<GameEvents> _i;
    int64_t argumentRecordsMade_ = 0;
};

}  // namespace spectrail
