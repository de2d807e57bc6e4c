// NoteCheckSystem: judges every note once, in the first frame whose real time has reached its
// beat time: a hit when its lane bitboard meets the player's, a miss otherwise. There is no
// timing window; the tolerance is the grace time on the player's side. Nothing is judged while
// a game manager says the game is not on (before its start, after its end).
#pragma once

#include "platform/ecs/EntityCommandBuffer.h"
#include "platform/ecs/SystemBase.h"

namespace spectrail {

class NoteCheckSystem : public platform::ecs::SystemBase {
public:
    NoteCheckSystem() : SystemBase("NoteCheckSystem") { SetAlwaysSynchronize(true); }
    void OnUpdate() override;

private:
    platform::ecs::EntityCommandBuffer buffer_;
};

}  // namespace spectrail
