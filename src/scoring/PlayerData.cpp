/*
 * Keeps the running totals that scoring writes, raising the best values as they are passed and
 * announcing a new record once per run.
 */
#include "scoring/PlayerData.h"

#include "audio/LevelGenerater.h"
#include "core/GameAssets.h"
#include "core/GameEvents.h"
#include "core/MusicData.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"

namespace spectrail {

platform::SingletonSlot<PlayerData> PlayerData::_i;

void PlayerData::Awake() {
    if (!_i.Claim(*this) || !ClaimRun()) return;
    const auto& record = GameAssets::I()->MusicData;
    oldScore = record ? record->song_score : 0;
}

void PlayerData::SetScore(int value) {
    score = value;
    // IsNewRecord acts as a latch, so later points raise no second event. The score is stored
    // first, so a listener to NewRecord already reads the new value.
    if (IsNewRecord) return;
    // Only a strictly higher score counts: with 1000 stored, 1000 is no record but 1050 is. A
    // stored best of 0 never triggers the event.
    if (oldScore > 0 && oldScore < value) {
        IsNewRecord = true;
        GameEvents::NewRecord();
    }
}

void PlayerData::SetStreak(int value) {
    streak = value;
    if (value >= HigthestStreak) HigthestStreak = value;
}

void PlayerData::SetComboScore(int value) {
    comboScore = value;
    if (value >= HigthestComboScore) HigthestComboScore = value;
}

float PlayerData::HitPercent() const {
    if (TotalHit <= 0) return 0.0f;
    LevelGenerater* generator = LevelGenerater::I();
    const int total = generator ? generator->TotalNote() : 0;
    // No judged note to measure against: report none rather than divide by zero.
    if (total <= 0) return 0.0f;
    return static_cast<float>(TotalHit) / static_cast<float>(total);
}

}  // namespace spectrail
