// Run statistics: the new-record event, the running bests, and the hit percentage guard.
#include <gtest/gtest.h>

#include "core/GameAssets.h"
#include "core/GameEvents.h"
#include "core/MusicData.h"
#include "scoring/PlayerData.h"
#include "support/EngineFixture.h"

using namespace spectrail;

namespace {

// Counts how often the event arrives, so a test can tell one announcement from a repeated one.
struct RecordLog : platform::Behaviour {
    int records = 0;
    void I_OnNewRecordEvent(GameEvents&, const GameEvents::EventArgs&) { ++records; }
};

struct PlayerDataTest : spectrail::testing::EngineFixture {
    RecordLog& log = Make<RecordLog>("log");
    std::vector<EventConnection> subscriptions;
    // Sets the stored best before PlayerData is created, so it is in place from the start. Each
    // call subscribes the log again, so after two calls one event would count twice.
    PlayerData& WithStoredBest(int best) {
        auto record = std::make_shared<MusicData>();
        record->song_score = best;
        GameAssets::I()->MusicData = record;
        subscriptions.push_back(GameEvents::I()->OnNewRecordEvent.Subscribe<&RecordLog::I_OnNewRecordEvent>(&log));
        return Make<PlayerData>("PlayerData");
    }
};

}  // namespace

TEST_F(PlayerDataTest, NewRecordOnceWhenTheScorePassesTheStoredBest) {
    PlayerData& stats = WithStoredBest(1000);
    stats.SetScore(950);
    // Equalling the stored best is not a record; the score has to exceed it.
    stats.SetScore(1000);
    EXPECT_EQ(log.records, 0);
    stats.SetScore(1050);
    EXPECT_EQ(log.records, 1);
    EXPECT_TRUE(stats.IsNewRecord);
    // Still above the best, but the record was already announced in this run.
    stats.SetScore(1100);
    EXPECT_EQ(log.records, 1);
}

TEST_F(PlayerDataTest, NoStoredBestNeverRaisesNewRecord) {
    for (int best : {0, -1}) {
        PlayerData& stats = WithStoredBest(best);
        stats.SetScore(5000);
        EXPECT_FALSE(stats.IsNewRecord);
        // Removes this PlayerData and lets a frame pass before the next one is made, so the two
        // never run together.
        engine.Destroy(stats.GetObject());
        Frames(1);
    }
    EXPECT_EQ(log.records, 0);
}

TEST_F(PlayerDataTest, BestsTrackTheLargestValueSeen) {
    PlayerData& stats = WithStoredBest(0);
    // Climbs to 12, drops to 0 and climbs only to 5, so the best must survive both the reset and
    // the smaller run.
    for (int s = 1; s <= 12; ++s) stats.SetStreak(s);
    stats.SetStreak(0);
    for (int s = 1; s <= 5; ++s) stats.SetStreak(s);
    EXPECT_EQ(stats.HigthestStreak, 12);
    stats.SetComboScore(600);
    stats.SetComboScore(0);
    EXPECT_EQ(stats.HigthestComboScore, 600);
}

TEST_F(PlayerDataTest, NoHitsMeansZeroPercentWithoutDividing) {
    PlayerData& stats = WithStoredBest(0);
    // An unguarded 0/0 in floats gives NaN, which equals nothing, so this comparison would fail.
    EXPECT_EQ(stats.HitPercent(), 0.0f);
    EXPECT_EQ(stats.Rate(), 0.0f);
}
