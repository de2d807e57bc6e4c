// Judging and expiry: each note judged once at its beat time against the player's lanes, hit
// notes gone at once, missed ones left to expire silently.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/BitBoard.h"
#include "core/GameEvents.h"
#include "core/NoteComponents.h"
#include "input/PlayerInputHandler.h"
#include "platform/ecs/EntityManager.h"
#include "simulation/LifeTimeCheckSystem.h"
#include "simulation/NoteCheckSystem.h"
#include "support/HostFixture.h"
#include "support/NoteJudgements.h"

using namespace spectrail;

namespace {

struct NoteSystemsTest : spectrail::testing::HostFixture {
    platform::ecs::World& world = MakeWorld();
    PlayerInputHandler& input = Make<PlayerInputHandler>("input");
    spectrail::testing::NoteJudgements log;

    NoteSystemsTest() {
        world.CreateSystem<NoteCheckSystem>();
        world.CreateSystem<LifeTimeCheckSystem>();
        log.Listen(*GameEvents::I());
    }
    platform::ecs::Entity Note(int lane, float beat, float life = 1000.0f) {
        auto& m = world.Manager();
        auto e = m.CreateEntity();
        m.AddComponent(e, NoteTag{});
        m.AddComponent(e, NoteBeatTimeComponent{beat});
        m.AddComponent(e, BitBoardComponent{BitBoard::GetNoteBitBoard(lane)});
        m.AddComponent(e, NoteIndexComponent{lane});
        m.AddComponent(e, LifeTimeComponent{life});
        return e;
    }
    // The time the next frame will have.
    float NextFrameTime() { return static_cast<float>((engine.GetTime().FrameCount() + 1) / 60.0); }
};

}  // namespace

TEST_F(NoteSystemsTest, HitOnTheArmedLaneMissElsewhere) {
    input.PlayerBitBoard = 73;  // lane 0 armed
    const auto hit = Note(0, NextFrameTime());
    Frames(1);
    EXPECT_EQ(log.events, (std::vector<std::string>{"beat", "hit0"}));
    EXPECT_FALSE(world.Manager().Exists(hit));

    log.events.clear();
    input.PlayerBitBoard = 146;
    const auto missed = Note(0, NextFrameTime());
    Frames(1);
    EXPECT_EQ(log.events, (std::vector<std::string>{"beat", "miss0"}));
    ASSERT_TRUE(world.Manager().Exists(missed));
    EXPECT_FALSE(world.Manager().HasComponent<NoteTag>(missed));
    // Never judged again, even when the player moves into its lane.
    input.PlayerBitBoard = 73;
    Frames(5);
    EXPECT_EQ(log.events.size(), 2u);
}

TEST_F(NoteSystemsTest, GraceArmedLaneCatchesItsNote) {
    // Entered lane 0 0.3 s ago and lane 1 0.2 s ago: both still armed (219).
    Frames(60);
    input.TurnRight(true);
    Frames(6);
    input.TurnRight(false);
    input.SetCenter();
    EXPECT_EQ(input.PlayerBitBoard, 219);
    Note(0, NextFrameTime());
    Frames(1);
    EXPECT_EQ(log.events, (std::vector<std::string>{"beat", "hit0"}));
}

TEST_F(NoteSystemsTest, DueExactlyNowAndTwoLanesInOneFrame) {
    Frames(10);
    input.PlayerBitBoard = 73 | 292;
    const float t = NextFrameTime();
    Note(0, t);
    Note(2, t);
    Note(1, t + 1.0f);  // not due
    Frames(1);
    EXPECT_EQ(log.events, (std::vector<std::string>{"beat", "hit0", "beat", "hit2"}));
}

TEST_F(NoteSystemsTest, ExpiryAtEqualTimeAndTheMissedNotesLifetimes) {
    const float t = NextFrameTime();
    const auto due = world.Manager().CreateEntity();
    world.Manager().AddComponent(due, LifeTimeComponent{t});
    const auto past = world.Manager().CreateEntity();
    world.Manager().AddComponent(past, LifeTimeComponent{t - 5.0f});
    Frames(1);
    EXPECT_FALSE(world.Manager().Exists(due));
    EXPECT_FALSE(world.Manager().Exists(past));

    // With lifeTimeDelay 3 and noteDelay 0.085: a normal note expires 2.915 s after its beat,
    // a combo or replacing note 3 s after.
    input.PlayerBitBoard = 0;
    const float beat = NextFrameTime();
    const auto normal = Note(1, beat, beat + 2.915f);
    const auto combo = Note(2, beat, beat + 3.0f);
    const size_t judged = log.events.size();
    int normalGone = -1, comboGone = -1;
    for (int f = 1; f <= 200; ++f) {
        Frames(1);
        if (normalGone < 0 && !world.Manager().Exists(normal)) normalGone = f;
        if (comboGone < 0 && !world.Manager().Exists(combo)) comboGone = f;
    }
    EXPECT_EQ(normalGone, 1 + 175);  // ceil(2.915 * 60) frames after the beat frame
    EXPECT_EQ(comboGone, 1 + 180);
    EXPECT_EQ(log.events.size(), judged + 4);  // two beats and two misses; expiry says nothing
}
