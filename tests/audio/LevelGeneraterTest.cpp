// The note generator: where and when a note spawns, the peak test, the lane choice, and the
// analyser being started once.
#include <gtest/gtest.h>

#include <vector>

#include "audio/JAudio.h"
#include "audio/LevelGenerater.h"
#include "core/GameSettings.h"
#include "core/NoteComponents.h"
#include "platform/ecs/EntityManager.h"
#include "platform/ecs/Translation.h"
#include "simulation/MoveForwardSystem.h"
#include "simulation/NoteCheckSystem.h"
#include "support/HostFixture.h"
#include "support/LevelGeneraterProbe.h"

using namespace spectrail;

namespace {

struct LevelGeneraterTest : spectrail::testing::HostFixture {
    platform::ecs::World& world = MakeWorld();
    GameSettings& settings = Make<GameSettings>("GameSettings");
    LevelGenerater* gen = nullptr;

    LevelGeneraterTest() {
        gen = &MakeGenerator();
        Frames(1);
    }

    // One beat with the loudest value at `index` on a floor of `floor`.
    void Beat(int index, float value, float floor = 0.0f) {
        std::vector<float> bands(64, floor);
        if (index >= 0) bands[static_cast<size_t>(index)] = value;
        gen->I_OnBeatEvent(*GameEvents::I(), GameEvents::BeatArgs{bands});
        Frames(1);  // the next beat comes later, past the note cooldown
    }

    std::vector<platform::ecs::Entity> Notes() {
        std::vector<platform::ecs::Entity> notes;
        world.Manager().ForEach<const NoteTag>([&](platform::ecs::Entity e, const NoteTag&) { notes.push_back(e); });
        return notes;
    }
    int LaneOfLastNote() {
        auto notes = Notes();
        return notes.empty() ? -1 : world.Manager().GetComponentData<NoteIndexComponent>(notes.back()).Value;
    }
};

}  // namespace

TEST_F(LevelGeneraterTest, SpawnsAtTheLookAheadDistanceAndBeatTime) {
    const float now = Now();
    gen->SpawnNote(0, false);
    auto notes = Notes();
    ASSERT_EQ(notes.size(), 1u);
    auto& m = world.Manager();
    const auto e = notes[0];
    // 10.085 along the track, plus the one frame of travel that the frame's movement, which
    // runs after a spawn, takes away again.
    const float frameTravel = engine.GetTime().DeltaTime() * 10.0f;
    EXPECT_EQ(m.GetComponentData<platform::ecs::Translation>(e).Value, glm::vec3(1.5f, 0.0f, 10.085f + frameTravel));
    EXPECT_FLOAT_EQ(m.GetComponentData<NoteBeatTimeComponent>(e).Value - now, 1.085f);
    EXPECT_FLOAT_EQ(m.GetComponentData<LifeTimeComponent>(e).Value - now, 4.0f);
    EXPECT_EQ(m.GetComponentData<BitBoardComponent>(e).Value, 1);
    EXPECT_EQ(m.GetComponentData<MoveSpeed>(e).Value, -10.0f);
    EXPECT_TRUE(m.HasComponent<MoveForwardTag>(e));
    EXPECT_FALSE(m.HasComponent<RotationSpeed>(e));
}

TEST_F(LevelGeneraterTest, LaneFromTheLoudestBandsPlaceAndLoudness) {
    const struct {
        int band;
        float value;
        int lane;
    } cases[] = {{40, 50.0f, 1}, {41, 50.0f, 0}, {11, 2.0f, 2}, {11, 2.01f, 1}, {12, 1.0f, 1}, {63, 50.0f, 0}};
    for (const auto& c : cases) {
        gen->tuning.peakMultipy = 0.0f;  // every beat is a peak: only the lane is tested here
        LevelGenerater::Running& running = LevelGeneraterProbe::State(*gen);
        running.avgSum = running.avgCount = 0.0f;
        Beat(c.band, c.value);
        EXPECT_EQ(LaneOfLastNote(), c.lane) << "band " << c.band << " value " << c.value;
    }
}

TEST_F(LevelGeneraterTest, EqualLoudestValuesGoToTheLowerIndex) {
    gen->tuning.peakMultipy = 0.0f;
    std::vector<float> bands(64, 0.0f);
    bands[5] = 1.0f;   // lane 2 if it wins
    bands[50] = 1.0f;  // lane 0 if it wins
    gen->I_OnBeatEvent(*GameEvents::I(), GameEvents::BeatArgs{bands});
    EXPECT_EQ(LaneOfLastNote(), 2);
}

TEST_F(LevelGeneraterTest, ValueExactlyAtTheThresholdSpawnsAndABeatBelowTheAverageDoesNot) {
    // Running mean of the loudest after a beat of 4 and one of 1: (4 + 1) / 2 = 2.5; with the
    // factor 0.4 the test value is exactly 1.0 -- and 1 is the loudest of the second beat.
    gen->tuning.peakMultipy = 0.4f;
    Beat(20, 4.0f);
    ASSERT_EQ(Notes().size(), 1u);
    Beat(20, 1.0f);
    EXPECT_EQ(Notes().size(), 2u);
    // A loud floor raises the global average above a beat whose loudest is below it.
    const float avgBefore = gen->State().avgGlobal;
    const float thresholdBefore = gen->State().threshold;
    Beat(20, 0.5f, 0.0f);
    EXPECT_EQ(Notes().size(), 2u);
    EXPECT_NE(gen->State().avgGlobal, avgBefore);
    EXPECT_NE(gen->State().threshold, thresholdBefore);
}

TEST_F(LevelGeneraterTest, SilenceSpawnsNothing) {
    for (int i = 0; i < 10; ++i) Beat(-1, 0.0f);
    EXPECT_TRUE(Notes().empty());
    EXPECT_EQ(gen->State().sumCount, 10.0f);
}

TEST_F(LevelGeneraterTest, EnablingTwiceStartsTheAnalyserOnceAndDisablingStopsCounting) {
    platform::Object& a = engine.CreateObject("JAudio");
    a.SetActive(false);
    auto& analyser = a.AddComponent<JAudio>();
    a.SetActive(true);
    gen->jAudio = &analyser;
    gen->EnableLevelGenerater();
    gen->EnableLevelGenerater();
    EXPECT_EQ(GameEvents::I()->OnBeatEvent.Count(), 1u);
    EXPECT_EQ(engine.Coroutines().Count(), 1u);  // one delayed start
    GameEvents::NoteBeat();
    GameEvents::NoteBeat();
    gen->DisableLevelGenerater();
    GameEvents::NoteBeat();
    EXPECT_EQ(gen->TotalNote(), 2);
    EXPECT_TRUE(GameEvents::I()->OnBeatEvent.Empty());
}

TEST_F(LevelGeneraterTest, ASpawnedNoteCrossesThePlayersPlaneAtItsBeatTimeWithinAFrame) {
    world.CreateSystem<MoveForwardSystem>();
    gen->tuning.noteOffset = gen->tuning.noteDelay * gen->tuning.noteSpeed;  // as the game scene sets it
    gen->SpawnNote(1, false);
    const auto e = Notes().at(0);
    const float beat = world.Manager().GetComponentData<NoteBeatTimeComponent>(e).Value;
    float crossed = -1.0f;
    for (int i = 0; i < 200 && crossed < 0.0f; ++i) {
        Frames(1);
        if (world.Manager().GetComponentData<platform::ecs::Translation>(e).Value.z <= 0.0f) crossed = Now();
    }
    EXPECT_NEAR(crossed, beat, 1.0f / 60.0f + 1e-4f);
}

// The running-average gate on its own: after two beats with a loud floor of 10 the global
// average of band means stands near 6.7, so a lone band just below it spawns nothing while one
// just above does, though both pass the peak test (factor 0) and the note spacing (0).
TEST_F(LevelGeneraterTest, LoudestBelowTheRunningAverageOfBandMeansSpawnsNothing) {
    const struct {
        float loudest;
        bool spawns;
    } cases[] = {{6.6f, false}, {6.8f, true}, {20.0f, true}, {1.0f, false}};
    for (const auto& c : cases) {
        gen->tuning.peakMultipy = 0.0f;
        gen->tuning.minNoteSpacing = 0.0f;
        LevelGenerater::Running& running = LevelGeneraterProbe::State(*gen);
        running.avgSum = running.avgCount = 0.0f;
        Beat(-1, 0.0f, 10.0f);
        Beat(-1, 0.0f, 10.0f);
        const size_t before = Notes().size();
        Beat(30, c.loudest, 0.0f);
        // The average the gate compared with: (10 + 10 + loudest / 64) / 3.
        EXPECT_NEAR(gen->State().avgGlobal, (20.0f + c.loudest / 64.0f) / 3.0f, 1e-4f);
        EXPECT_EQ(Notes().size() - before, c.spawns ? 1u : 0u) << "loudest " << c.loudest;
    }
}

namespace {
// Spawns one note from inside a frame's Update, as the analyser's beat does.
struct SpawnInUpdate : platform::Behaviour {
    LevelGenerater* generator = nullptr;
    float lateBy = 0.0f;  // seconds since the analysed sound, as a look-ahead rule reports it
    bool done = false;
    void Update() override {
        if (done || !generator) return;
        done = true;
        const float now = GetEngine().GetTime().RealtimeSinceStartup();
        generator->SpawnNoteAt(1, false, now - lateBy);
    }
};
}  // namespace

TEST_F(LevelGeneraterTest, ANoteSpawnedInAFrameCrossesThePlayersPlaneInTheFrameItIsJudged) {
    world.CreateSystem<MoveForwardSystem>();
    world.CreateSystem<NoteCheckSystem>();
    gen->tuning.noteOffset = gen->tuning.noteDelay * gen->tuning.noteSpeed;  // as the game scene sets it
    for (float lateBy : {0.0f, 0.05f}) {
        auto& spawner = Make<SpawnInUpdate>("spawner");
        spawner.generator = gen;
        spawner.lateBy = lateBy;
        Frames(1);
        const auto notes = Notes();
        ASSERT_EQ(notes.size(), 1u);
        const auto e = notes[0];
        float before = world.Manager().GetComponentData<platform::ecs::Translation>(e).Value.z;
        int frames = 0;
        // The note is judged (a miss: nobody is in its lane) in the frame it loses its tag.
        while (world.Manager().HasComponent<NoteTag>(e) && frames++ < 200) {
            before = world.Manager().GetComponentData<platform::ecs::Translation>(e).Value.z;
            Frames(1);
        }
        const float at = world.Manager().GetComponentData<platform::ecs::Translation>(e).Value.z;
        EXPECT_GT(before, 0.0f) << "late by " << lateBy;
        EXPECT_LE(at, 0.0f) << "late by " << lateBy;
        world.Manager().DestroyEntity(e);
        engine.Destroy(spawner.GetObject());
        Frames(1);
    }
}
