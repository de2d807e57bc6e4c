// EntityCommandBuffer: destroys and removals recorded during a pass take effect at
// playback, in recorded order, and skip entities that are gone by then, including a stale
// command for an index that a new entity has taken. Depends on EntityManager.
#include <gtest/gtest.h>

#include "TestComponents.h"
#include "platform/ecs/EntityCommandBuffer.h"
#include "platform/ecs/EntityManager.h"
#include "platform/engine/Log.h"

using namespace platform::ecs;
using namespace ecs_test;

namespace {

class CommandBufferTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::Log::Clear();
        for (int i = 0; i < 4; ++i) {
            entities[i] = manager.CreateEntity();
            manager.AddComponent(entities[i], Speed{static_cast<float>(i)});
            manager.AddComponent<Marked>(entities[i]);
        }
    }
    EntityManager manager;
    Entity entities[4];
    EntityCommandBuffer buffer;
};

TEST_F(CommandBufferTest, DestroyAndRemoveTakeEffectAtPlayback) {
    manager.ForEach<const Speed>([&](Entity e, const Speed& speed) {
        if (speed.Value < 2.0f) {
            buffer.DestroyEntity(e);
        } else {
            buffer.RemoveComponent<Marked>(e);
        }
    });
    EXPECT_EQ(manager.Count(), 4u) << "nothing changes before playback";
    EXPECT_EQ(buffer.Size(), 4u);

    buffer.Playback(manager);
    EXPECT_TRUE(buffer.Empty());
    EXPECT_FALSE(manager.Exists(entities[0]));
    EXPECT_FALSE(manager.Exists(entities[1]));
    EXPECT_TRUE(manager.Exists(entities[2]));
    EXPECT_FALSE(manager.HasComponent<Marked>(entities[2]));
    EXPECT_FALSE(manager.HasComponent<Marked>(entities[3]));
    EXPECT_TRUE(manager.HasComponent<Speed>(entities[3]));
    EXPECT_TRUE(platform::Log::Lines().empty());
}

TEST_F(CommandBufferTest, CommandsOnGoneEntitiesAreSkipped) {
    const Entity gone = entities[0];
    buffer.DestroyEntity(gone);
    buffer.DestroyEntity(gone);                 // twice in one buffer
    buffer.RemoveComponent<Marked>(gone);       // after its own destroy
    buffer.RemoveComponent<Spin>(entities[1]);  // a component it never had
    manager.DestroyEntity(entities[1]);         // gone before playback
    buffer.RemoveComponent<Marked>(entities[1]);
    // A new entity on a freed index must not receive commands meant for the old one.
    const Entity reused = manager.CreateEntity();
    ASSERT_EQ(reused.index, entities[1].index);
    manager.AddComponent<Marked>(reused);

    buffer.Playback(manager);
    EXPECT_FALSE(manager.Exists(gone));
    EXPECT_TRUE(manager.HasComponent<Marked>(reused));
    EXPECT_EQ(manager.Count(), 3u);
    EXPECT_TRUE(platform::Log::Lines().empty());
}

TEST_F(CommandBufferTest, PlaysInRecordedOrder) {
    buffer.RemoveComponent<Marked>(entities[2]);
    buffer.AddComponent(entities[2], Spin{1.5f});
    buffer.DestroyEntity(entities[2]);
    buffer.AddComponent(entities[2], Spin{9.0f});  // after the destroy: skipped
    buffer.Playback(manager);
    EXPECT_FALSE(manager.Exists(entities[2]));
    int spins = 0;
    manager.ForEach<const Spin>([&](const Spin&) { ++spins; });
    EXPECT_EQ(spins, 0);
}

}  // namespace
