/*
 * Turns the static raise calls into synchronous walks over the handler lists of one bus, made on
 * demand. Each call names its list by member pointer; RaiseWithRecord or RaiseEmpty finds the bus
 * through I(), picks that list and invokes it. The handlers have run by the time the call returns.
 * With no bus or no subscriber, the raise ends without effect.
 */
#include "core/GameEvents.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"

namespace spectrail {

platform::SingletonSlot<GameEvents> GameEvents::_i;
const GameEvents::EventArgs GameEvents::Empty{};

GameEvents* GameEvents::Make() {
    platform::Engine* engine = platform::Engine::Current();
    if (!engine) return nullptr;
    // The bus carries nothing but its handler lists, so a plain new object serves as its
    // template; it is an ordinary object of the current scene and goes with it.
    return &engine->CreateObject("GameEvents").AddComponent<GameEvents>();
}

void GameEvents::Awake() {
    if (!_i.Claim(*this)) return;
}

template <class Args, class... Values>
void GameEvents::RaiseWithRecord(GameEvent<Args> GameEvents::*event, Values... values) {
    GameEvents* bus = I();
    if (!bus) return;
    GameEvent<Args>& list = bus->*event;
    if (list.Empty()) return;
    // One record on the stack serves the whole raise, so a handler must copy what it wants to
    // keep.
    const Args args{values...};
    ++bus->argumentRecordsMade_;
    list.Invoke(*bus, args);
}

void GameEvents::RaiseEmpty(GameEvent<EventArgs> GameEvents::*event) {
    GameEvents* bus = I();
    if (!bus) return;
    GameEvent<EventArgs>& list = bus->*event;
    if (list.Empty()) return;
    // Empty has no fields, so one shared constant serves these raises and the record count stays
    // unchanged.
    list.Invoke(*bus, Empty);
}

void GameEvents::HitNote(int32_t noteIndex) { RaiseWithRecord(&GameEvents::OnHitNoteEvent, noteIndex); }
void GameEvents::MissNote(int32_t noteIndex) { RaiseWithRecord(&GameEvents::OnMissNoteEvent, noteIndex); }
void GameEvents::TrackChange(int32_t trackIndex) { RaiseWithRecord(&GameEvents::OnTrackChangeEvent, trackIndex); }
// Only the span is copied: a handler that writes through it changes the samples later handlers
// see.
void GameEvents::Beat(std::span<float> samples) { RaiseWithRecord(&GameEvents::OnBeatEvent, samples); }
void GameEvents::GameStart() { RaiseEmpty(&GameEvents::OnGameStartEvent); }
void GameEvents::GameStop() { RaiseEmpty(&GameEvents::OnGameStopEvent); }
void GameEvents::NoteBeat() { RaiseEmpty(&GameEvents::OnNoteBeatEvent); }
void GameEvents::ComboActive() { RaiseEmpty(&GameEvents::OnComboActiveEvent); }
void GameEvents::ComboDeActive() { RaiseEmpty(&GameEvents::OnComboDeActiveEvent); }
void GameEvents::GameOver() { RaiseEmpty(&GameEvents::OnGameOverEvent); }
void GameEvents::LoseMultiplier() { RaiseEmpty(&GameEvents::OnLoseMultiplierEvent); }
void GameEvents::NewRecord() { RaiseEmpty(&GameEvents::OnNewRecordEvent); }

}  // namespace spectrail
