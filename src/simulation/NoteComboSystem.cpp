/*
 * Compares the kind of each unjudged note with the player's combo state and swaps those that
 * differ. The generator is asked for the replacement during the walk, while the old note's removal
 * waits in buffer_ until the walk is over.
 */
#include "simulation/NoteComboSystem.h"

#include "audio/LevelGenerater.h"
#include "core/NoteComponents.h"
#include "platform/ecs/EntityManager.h"
#include "platform/ecs/Translation.h"
#include "platform/ecs/World.h"
#include "scoring/PlayerData.h"
#include "simulation/NoteCheckSystem.h"

namespace spectrail {

void NoteComboSystem::OnCreate() { GetWorld().UpdateBefore<NoteComboSystem, NoteCheckSystem>(); }

void NoteComboSystem::OnUpdate() {
    PlayerData* stats = PlayerData::Instance();
    LevelGenerater* generator = LevelGenerater::I();
    if (!stats || !generator) return;
    // Read once, so one pass compares all its notes with the same state.
    const bool active = stats->ComboActive;
    platform::ecs::EntityManager& manager = Manager();
    manager.ForEach<const NoteTag, const platform::ecs::Translation, const NoteBeatTimeComponent,
                    const BitBoardComponent, const NoteIndexComponent>(
        [&](platform::ecs::Entity e, const NoteTag&, const platform::ecs::Translation& pos,
            const NoteBeatTimeComponent& beat, const BitBoardComponent& board, const NoteIndexComponent& lane) {
            // The tag tells the note's kind. When it agrees with active, neither branch runs and
            // the note stays, so a note is not respawned every frame.
            const bool combo = manager.HasComponent<NoteComboTag>(e);
            if (combo && !active) {
                generator->ResetCombo(lane.Value, board.Value, beat.Value, pos.Value);
                buffer_.DestroyEntity(e);
            } else if (!combo && active) {
                generator->ActiveCombo(lane.Value, board.Value, beat.Value, pos.Value);
                buffer_.DestroyEntity(e);
            }
        });
    buffer_.Playback(manager);
}

}  // namespace spectrail
