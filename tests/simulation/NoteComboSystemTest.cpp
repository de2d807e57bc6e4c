// Combo note swap: a note whose kind disagrees with the combo state is removed and the
// generator spawns its replacement of the other kind next frame, in the same lane, place and
// beat time; judged notes and notes of the right kind are left alone. Uses the real generator
// and judging system; movement is left out, so a note stays where it was put.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "audio/LevelGenerater.h"
#include "core/GameEvents.h"
#include "core/GameSettings.h"
#include "core/NoteComponents.h"
#include "input/PlayerInputHandler.h"
#include "platform/ecs/EntityManager.h"
#include "platform/ecs/Translation.h"
#include "scoring/PlayerData.h"
#include "simulation/NoteCheckSystem.h"
#include "simulation/NoteComboSystem.h"
#include "support/HostFixture.h"
#include "support/NoteJudgements.h"

using namespace spectrail;

namespace {

struct NoteComboSystemTest : spectrail::testing::HostFixture {
    platform::ecs::World& world = MakeWorld();
    GameSettings& settings = Make<GameSettings>("GameSettings");
    PlayerInputHandler& input = Make<PlayerInputHandler>("input");
    PlayerData& stats = Make<PlayerData>("PlayerData");
    LevelGenerater* gen = nullptr;
    spectrail::testing::NoteJudgements log;

    NoteComboSystemTest() {
        world.CreateSystem<NoteComboSystem>();
        world.CreateSystem<NoteCheckSystem>();
        gen = &MakeGenerator();
        log.Listen(*GameEvents::I());
        Frames(1);
    }

    platform::ecs::EntityManager& M() { return world.Manager(); }
    // A note of either kind as the generator makes it, due at `beat`, standing at `pos`.
    platform::ecs::Entity Note(int lane, bool combo, float beat, glm::vec3 pos) {
        const int64_t board = int64_t{1} << lane;
        if (combo) {
            gen->SpawnSpecielNote(lane, board, beat, pos);
        } else {
            gen->SpawnNormalNote(lane, board, beat, pos);
        }
        return All().back();
    }
    std::vector<platform::ecs::Entity> All() {
        std::vector<platform::ecs::Entity> notes;
        M().ForEach<const NoteIndexComponent>(
            [&](platform::ecs::Entity e, const NoteIndexComponent&) { notes.push_back(e); });
        return notes;
    }
    bool IsCombo(platform::ecs::Entity e) { return M().HasComponent<NoteComboTag>(e); }
    float NextFrameTime() { return static_cast<float>((engine.GetTime().FrameCount() + 1) / 60.0); }
};

}  // namespace

TEST_F(NoteComboSystemTest, ANoteOfTheWrongKindIsReplacedNextFrameInItsLaneAndPlace) {
    const struct {
        const char* name;
        bool comboActive;
        bool comboNote;
        int lane;
        float beat;
        glm::vec3 pos;
    } cases[] = {
        {"combo starts: normal note becomes a combo note", true, false, 2, 12.5f, {-1.5f, 0.0f, 7.25f}},
        {"combo ends: combo note becomes a normal note", false, true, 0, 30.0f, {1.5f, 0.0f, 3.5f}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        stats.ComboActive = c.comboActive;
        const auto old = Note(c.lane, c.comboNote, c.beat, c.pos);
        Frames(1);
        EXPECT_FALSE(M().Exists(old));
        EXPECT_TRUE(All().empty());  // between removal and replacement the note is on no lane
        Frames(1);
        const auto notes = All();
        ASSERT_EQ(notes.size(), 1u);
        const auto e = notes[0];
        EXPECT_EQ(IsCombo(e), c.comboActive);
        EXPECT_EQ(M().HasComponent<RotationSpeed>(e), c.comboActive);
        if (c.comboActive) {
            EXPECT_EQ(M().GetComponentData<RotationSpeed>(e).Value, gen->tuning.noteComboRotationSpeed);
        }
        EXPECT_TRUE(M().HasComponent<NoteTag>(e));
        EXPECT_EQ(M().GetComponentData<NoteIndexComponent>(e).Value, c.lane);
        EXPECT_EQ(M().GetComponentData<BitBoardComponent>(e).Value, int64_t{1} << c.lane);
        EXPECT_EQ(M().GetComponentData<NoteBeatTimeComponent>(e).Value, c.beat);
        EXPECT_EQ(M().GetComponentData<LifeTimeComponent>(e).Value, c.beat + gen->tuning.lifeTimeDelay);
        EXPECT_EQ(M().GetComponentData<platform::ecs::Translation>(e).Value, c.pos);
        // Now the kind agrees: the replacement stays as it is.
        Frames(3);
        EXPECT_EQ(All(), notes);
        M().DestroyEntity(e);
    }
}

TEST_F(NoteComboSystemTest, NothingHappensWhenTheKindsAgree) {
    for (bool active : {false, true}) {
        SCOPED_TRACE(active);
        stats.ComboActive = active;
        const std::vector<platform::ecs::Entity> notes = {Note(0, active, 40.0f, {1.5f, 0.0f, 9.0f}),
                                                          Note(1, active, 41.0f, {0.0f, 0.0f, 9.5f})};
        Frames(3);
        EXPECT_EQ(All(), notes);
        EXPECT_EQ(engine.Coroutines().Count(), 0u);  // no respawn was asked for
        for (auto e : notes) M().DestroyEntity(e);
    }
}

TEST_F(NoteComboSystemTest, ANoteSwappedAsItsBeatPassesIsJudgedOnceByItsReplacement) {
    input.PlayerBitBoard = 73;  // lane 0 armed
    stats.ComboActive = true;
    Note(0, false, NextFrameTime(), {1.5f, 0.0f, 0.0f});
    Frames(1);  // due now, but swapped away before the judging pass
    EXPECT_TRUE(log.events.empty());
    Frames(1);  // the combo note arrives with the same, now past, beat time
    EXPECT_EQ(log.events, (std::vector<std::string>{"beat", "hit0"}));
    EXPECT_TRUE(All().empty());
    Frames(5);
    EXPECT_EQ(log.events.size(), 2u);
}

TEST_F(NoteComboSystemTest, AMissedNoteKeepsItsKindWhenTheComboChanges) {
    input.PlayerBitBoard = 146;  // lane 1 armed, the notes are in lanes 0 and 2
    const std::vector<platform::ecs::Entity> notes = {Note(0, false, NextFrameTime(), {1.5f, 0.0f, 0.0f}),
                                                      Note(2, false, NextFrameTime(), {-1.5f, 0.0f, 0.0f})};
    Frames(1);
    ASSERT_EQ(log.events, (std::vector<std::string>{"beat", "miss0", "beat", "miss2"}));
    for (bool active : {true, false}) {
        SCOPED_TRACE(active);
        stats.ComboActive = active;
        Frames(2);
        EXPECT_EQ(All(), notes);
        for (auto e : notes) EXPECT_FALSE(IsCombo(e));
    }
    EXPECT_EQ(log.events.size(), 4u);
}
