/*
 * Makes the holder on demand, keeps it across scene loads, records cues in a bounded list and
 * draws random clips from the pools. I() calls Make() while the slot is empty; the new component
 * claims the slot in Awake, and later calls return that same holder. With an empty slot and no
 * running engine, I() gives null.
 */
#include "core/GameAssets.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Object.h"

namespace spectrail {

platform::SingletonSlot<GameAssets> GameAssets::_i;

GameAssets* GameAssets::Make() {
    platform::Engine* engine = platform::Engine::Current();
    if (!engine) return nullptr;
    if (platform::Object* made = engine->Instantiate("GameAssets")) {
        // The component must also hold the slot, or the next I() would not find it.
        if (auto* assets = made->GetComponent<GameAssets>(); assets && _i.Get() == assets) return assets;
    }
    // No usable template: an empty holder still carries the song, only without cues.
    platform::Log::Write("GameAssets template missing: the game runs without sound cues");
    return &engine->CreateObject("GameAssets").AddComponent<GameAssets>();
}

void GameAssets::Awake() {
    if (!_i.Claim(*this)) return;
    GetEngine().DontDestroyOnLoad(GetObject());
}

void GameAssets::RecordCue(std::string_view clip, float volume) {
    // Bounded, and reserved once, so recording a cue allocates nothing once a game is under way.
    constexpr size_t LIMIT = 256;
    if (cueHistory_.capacity() < LIMIT) cueHistory_.reserve(LIMIT);
    // At 256 entries the oldest 128 are dropped, leaving 128 before the push and 129 after it.
    if (cueHistory_.size() == LIMIT) cueHistory_.erase(cueHistory_.begin(), cueHistory_.begin() + LIMIT / 2);
    cueHistory_.push_back({clip, volume});
}

void GameAssets::SetPools(Pool goodNotes, Pool badNotes, Pool boostLevelUps, Pool crowds, Pool comboCompletes) {
    good_note_Array = std::move(goodNotes);
    bad_note_Array = std::move(badNotes);
    boostlevelup_array = std::move(boostLevelUps);
    crowd_array = std::move(crowds);
    combo_complete_array = std::move(comboCompletes);
}

GameAssets::Clip GameAssets::Pick(const Pool& pool) const {
    if (pool.empty()) return nullptr;
    return pool[static_cast<size_t>(GetEngine().GetRandom().Range(0, static_cast<int>(pool.size())))];
}

}  // namespace spectrail
