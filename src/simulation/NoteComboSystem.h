// NoteComboSystem: while a combo runs every note still to be judged is shown as a spinning
// combo note, and back again when it ends. A note is not changed in place: it is removed and
// the generator spawns one of the other kind next frame with the same lane, bitboard, beat
// time and position. Runs before the judging system.
#pragma once

#include "platform/ecs/EntityCommandBuffer.h"
#include "platform/ecs/SystemBase.h"

namespace spectrail {

class NoteComboSystem : public platform::ecs::SystemBase {
public:
    NoteComboSystem() : SystemBase("NoteComboSystem") { SetAlwaysSynchronize(true); }
    void OnCreate() override;
    void OnUpdate() override;

private:
    platform::ecs::EntityCommandBuffer buffer_;
};

}  // namespace spectrail
