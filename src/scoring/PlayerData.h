// PlayerData: the statistics of the game in progress: score, hits, streak, combo state and
// score, booster phase, the run's best streak and combo score, and whether the run has beaten
// the song's stored best. A fresh record comes with every load of the game scene.
#pragma once

#include "core/RunScore.h"
#include "platform/engine/Ref.h"
#include "scoring/BoosterPhase.h"

namespace spectrail {

class PlayerData : public RunScore {
public:
    static PlayerData* Instance() { return _i.Get(); }

    bool ComboActive = false;
    BoosterPhase boosterPhase = BoosterPhase::ZERO;
    bool IsNewRecord = false;
    int HigthestComboScore = 0;
    int HigthestStreak = 0;
    int TotalHit = 0;

    void Awake() override;

    int Score() const override { return score; }
    void SetScore(int value);
    int ComboScore() const { return comboScore; }
    void SetComboScore(int value);
    int Streak() const { return streak; }
    void SetStreak(int value);

    // A fraction of the judged notes, 0 to 1, despite its name.
    float HitPercent() const;
    float Rate() const override { return HitPercent() * 100.0f; }

private:
    int score = 0;
    int comboScore = 0;
    int streak = 0;
    int oldScore = 0;
    // Its own slot beside the core one, so it is found without a cast.
    static platform::SingletonSlot<PlayerData> _i;
};

}  // namespace spectrail
