// EntityManager: entity lifetimes and versions, component round trips, and bad input
// (dead entities, missing components) giving one log line and no change. Depends on the
// engine's Log to read lines back; queries and jobs have their own tests.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "TestComponents.h"
#include "platform/ecs/EntityManager.h"
#include "platform/ecs/Rotation.h"
#include "platform/ecs/Translation.h"
#include "platform/engine/Log.h"

using namespace platform::ecs;
using namespace ecs_test;

namespace {

// Drives an EntityManager through creating, changing and destroying entities and checks what each
// call reports. A handle pairs an index with a version: indices are handed out again after a
// destroy, and the version keeps old handles from matching the new owner. Each test has a fresh
// manager and an empty log, so the first entity is 0:1 and the logged texts can be spelled out.
// Some refusals only return false, while misuse of component calls also logs a line.
class EntityManagerTest : public ::testing::Test {
protected:
    void SetUp() override { platform::Log::Clear(); }
    EntityManager manager;
};

TEST_F(EntityManagerTest, DestroyedIndexIsReusedWithNewVersion) {
    const Entity a = manager.CreateEntity();
    const Entity b = manager.CreateEntity();
    EXPECT_EQ(manager.Count(), 2u);
    EXPECT_TRUE(manager.DestroyEntity(a));
    EXPECT_FALSE(manager.Exists(a));
    EXPECT_EQ(manager.Count(), 1u);

    const Entity c = manager.CreateEntity();
    // The freed index is taken before a new one is opened, so a and c differ only in their
    // version.
    EXPECT_EQ(c.index, a.index);
    EXPECT_NE(c.version, a.version);
    EXPECT_FALSE(manager.Exists(a)) << "a stale handle must not reach the new entity";
    EXPECT_TRUE(manager.Exists(b));
    EXPECT_TRUE(manager.Exists(c));
    // Destroying through the old handle must fail and leave c alive, although both name the same
    // index.
    EXPECT_FALSE(manager.DestroyEntity(a));
    EXPECT_TRUE(manager.Exists(c));
}

TEST_F(EntityManagerTest, NullAndUnknownEntitiesNeverExist) {
    EXPECT_FALSE(manager.Exists(Entity::Null()));
    // This is the handle the first CreateEntity would return; before that call it must not exist.
    EXPECT_FALSE(manager.Exists(Entity{0, 1}));
    EXPECT_FALSE(manager.Exists(Entity{}));
    EXPECT_FALSE(manager.DestroyEntity(Entity::Null()));
}

TEST_F(EntityManagerTest, ComponentsRoundTrip) {
    const Entity e = manager.CreateEntity();
    EXPECT_TRUE(manager.AddComponent(e, Speed{2.5f}));
    EXPECT_TRUE(manager.AddComponent<Marked>(e));
    EXPECT_TRUE(manager.AddComponent<Rotation>(e));
    EXPECT_TRUE(manager.HasComponent<Marked>(e));
    EXPECT_FLOAT_EQ(manager.GetComponentData<Speed>(e).Value, 2.5f);
    // The default orientation is the identity, not uninitialised memory.
    EXPECT_EQ(manager.GetComponentData<Rotation>(e).Value, glm::identity<glm::quat>());

    // Set writes to a component that is already there. Add also accepts one that is present, and
    // then replaces its value.
    EXPECT_TRUE(manager.SetComponentData(e, Speed{-4.0f}));
    EXPECT_FLOAT_EQ(manager.GetComponentData<Speed>(e).Value, -4.0f);
    EXPECT_TRUE(manager.AddComponent(e, Speed{7.0f})) << "adding again overwrites";
    EXPECT_FLOAT_EQ(manager.GetComponentData<Speed>(e).Value, 7.0f);

    EXPECT_TRUE(manager.RemoveComponent<Marked>(e));
    EXPECT_FALSE(manager.HasComponent<Marked>(e));
    // Removing a component that is absent returns false but is not a fault, as the empty log below
    // confirms.
    EXPECT_FALSE(manager.RemoveComponent<Marked>(e));
    EXPECT_TRUE(platform::Log::Lines().empty());
}

TEST_F(EntityManagerTest, DestroyRemovesEveryComponent) {
    const Entity e = manager.CreateEntity();
    manager.AddComponent(e, Speed{1.0f});
    manager.AddComponent(e, Translation{glm::vec3(1.0f)});
    manager.DestroyEntity(e);
    const Entity reused = manager.CreateEntity();
    // Without the reused index the checks below would pass even if components had been left
    // behind.
    ASSERT_EQ(reused.index, e.index);
    EXPECT_FALSE(manager.HasComponent<Speed>(reused));
    EXPECT_FALSE(manager.HasComponent<Translation>(reused));
    // HasComponent asks about one entity. The walk also finds a Speed entry that was left in
    // storage under the destroyed handle.
    int visited = 0;
    manager.ForEach<const Speed>([&](const Speed&) { ++visited; });
    EXPECT_EQ(visited, 0);
}

TEST_F(EntityManagerTest, BadInputLogsOneLineAndChangesNothing) {
    const Entity alive = manager.CreateEntity();
    manager.AddComponent(alive, Speed{3.0f});
    // The second entity gets index 1 and version 1, which is the "1:1" in the expected texts.
    const Entity dead = manager.CreateEntity();
    manager.DestroyEntity(dead);

    struct Case {
        const char* name;
        std::function<bool()> call;  // returns whether the call reported success
        const char* logged;
    };
    // The calls that return a value are turned into a success flag by comparing with 0: a missing
    // component gives the default, whose Value is 0, so the comparison yields false like a refused
    // write. Reading Speed from the dead entity must give that default as well, not the 3.0 held
    // by the living one.
    const Case cases[] = {
        {"AddToDead", [&] { return manager.AddComponent(dead, Speed{1.0f}); },
         "AddComponent<Speed> on entity 1:1, which does not exist"},
        {"AddToNull", [&] { return manager.AddComponent(Entity::Null(), Speed{1.0f}); },
         "AddComponent<Speed> on entity Null"},
        {"SetMissing", [&] { return manager.SetComponentData(alive, Spin{1.0f}); },
         "SetComponentData<Spin> on entity 0:1, which has no Spin; nothing written"},
        {"GetMissing", [&] { return manager.GetComponentData<Spin>(alive).Value != 0.0f; },
         "GetComponentData<Spin> on entity 0:1, which has no Spin; returned the default"},
        {"GetFromDead", [&] { return manager.GetComponentData<Speed>(dead).Value != 0.0f; },
         "GetComponentData<Speed> on entity 1:1, which does not exist"},
    };
    for (const Case& c : cases) {
        // Cleared for each row, so the single line counted below belongs to this call.
        platform::Log::Clear();
        EXPECT_FALSE(c.call()) << c.name;
        EXPECT_EQ(platform::Log::Lines().size(), 1u) << c.name;
        EXPECT_TRUE(platform::Log::Contains(c.logged)) << c.name;
    }
    // After all refused calls the living entity still has its Speed of 3 and has not gained a Spin
    // from the failed write or read.
    EXPECT_EQ(manager.Count(), 1u);
    EXPECT_FLOAT_EQ(manager.GetComponentData<Speed>(alive).Value, 3.0f);
    EXPECT_FALSE(manager.HasComponent<Spin>(alive));
}

}  // namespace
