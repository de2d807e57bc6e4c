// NoteJudgements: the judgements the note systems raise, heard on the game's event bus in the
// order they came ("beat", "hit0", "miss2": the number is the note's index), for tests of the
// systems that judge notes. Depends on core/GameEvents; hears nothing until Listen.
#pragma once

#include <string>
#include <vector>

#include "core/EventConnection.h"
#include "core/GameEvents.h"

namespace spectrail::testing {

class NoteJudgements {
public:
    std::vector<std::string> events;

    void Listen(GameEvents& bus) {
        connections_.push_back(bus.OnNoteBeatEvent.Subscribe<&NoteJudgements::I_OnNoteBeatEvent>(this));
        connections_.push_back(bus.OnHitNoteEvent.Subscribe<&NoteJudgements::I_OnHitNoteEvent>(this));
        connections_.push_back(bus.OnMissNoteEvent.Subscribe<&NoteJudgements::I_OnMissNoteEvent>(this));
    }

    void I_OnNoteBeatEvent(GameEvents&, const GameEvents::EventArgs&) { events.push_back("beat"); }
    void I_OnHitNoteEvent(GameEvents&, const GameEvents::HitNoteArgs& e) {
        events.push_back("hit" + std::to_string(e.noteIndex));
    }
    void I_OnMissNoteEvent(GameEvents&, const GameEvents::MissNoteArgs& e) {
        events.push_back("miss" + std::to_string(e.noteIndex));
    }

private:
    std::vector<EventConnection> connections_;
};

}  // namespace spectrail::testing
