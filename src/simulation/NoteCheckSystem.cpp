#include "simulation/NoteCheckSystem.h"

#include "core/BitBoard.h"
#include "core/GameEvents.h"
#include "core/GameManager.h"
#include "core/NoteComponents.h"
#include "input/PlayerInputHandler.h"
#include "platform/ecs/EntityManager.h"
#include "simulation/NoteClock.h"

namespace spectrail {

void NoteCheckSystem::OnUpdate() {
    // Once the game has stopped its notes are no longer counted, so none may be judged either:
    // a note still on its way passes by, and the result stays what the game ended with.
    if (const GameManager* game = GameManager::I(); game && !game->isGameActive) return;
    PlayerInputHandler* input = PlayerInputHandler::I();
    const int64_t player = input ? input->PlayerBitBoard : 0;
    const float now = NoteClock::Now();
    Manager().ForEach<const NoteTag, const NoteBeatTimeComponent, const BitBoardComponent, const NoteIndexComponent>(
        [&](platform::ecs::Entity e, const NoteTag&, const NoteBeatTimeComponent& beat, const BitBoardComponent& board,
            const NoteIndexComponent& lane) {
            // Not due yet (a NaN beat time never comes due either).
            if (!(now >= beat.Value)) return;
            GameEvents::NoteBeat();
            if (BitBoard::HitBitboard(player, board.Value)) {
                buffer_.DestroyEntity(e);
                GameEvents::HitNote(lane.Value);
            } else {
                buffer_.RemoveComponent<NoteTag>(e);
                GameEvents::MissNote(lane.Value);
            }
        });
    buffer_.Playback(Manager());
}

}  // namespace spectrail
