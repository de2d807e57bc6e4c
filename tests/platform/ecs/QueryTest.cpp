// Passes over queries: all-of selection, storage order, read-only versus read-write access,
// per-entity component tests inside a pass, and changes made inside a pass held back.
// Depends on EntityManager and the engine's Log.
#include <gtest/gtest.h>

#include <type_traits>
#include <vector>

#include "TestComponents.h"
#include "platform/ecs/EntityManager.h"
#include "platform/engine/Log.h"

using namespace platform::ecs;
using namespace ecs_test;

namespace {

class QueryTest : public ::testing::Test {
protected:
    void SetUp() override { platform::Log::Clear(); }

    Entity Make(bool speed, bool spin) {
        const Entity e = manager.CreateEntity();
        if (speed) manager.AddComponent(e, Speed{static_cast<float>(e.index)});
        if (spin) manager.AddComponent(e, Spin{0.0f});
        return e;
    }

    EntityManager manager;
};

TEST_F(QueryTest, SelectsEntitiesWithAllComponentsInSmallestStorageOrder) {
    Make(true, false);
    const Entity both1 = Make(true, true);
    Make(false, true);
    const Entity both2 = Make(true, true);
    Make(true, false);
    // Spin is the smaller storage, so its order (both2 was given Spin after the others) drives.
    manager.RemoveComponent<Spin>(both1);
    manager.AddComponent(both1, Spin{});

    std::vector<Entity> visited;
    manager.ForEach<const Speed, const Spin>([&](Entity e, const Speed&, const Spin&) { visited.push_back(e); });
    EXPECT_EQ(visited, (std::vector<Entity>{both2, both1}));
}

TEST_F(QueryTest, ReadWriteAccessWritesAndReadOnlyAccessIsConst) {
    const Entity e = Make(true, true);
    manager.SetComponentData(e, Speed{2.0f});
    manager.ForEach<const Speed, Spin>([](const auto& speed, auto& spin) {
        static_assert(std::is_const_v<std::remove_reference_t<decltype(speed)>>);
        static_assert(!std::is_const_v<std::remove_reference_t<decltype(spin)>>);
        spin.Value = speed.Value * 3.0f;
    });
    EXPECT_FLOAT_EQ(manager.GetComponentData<Spin>(e).Value, 6.0f);
    EXPECT_FLOAT_EQ(manager.GetComponentData<Speed>(e).Value, 2.0f);
}

TEST_F(QueryTest, TypeNoEntityHasGivesEmptyPass) {
    Make(true, true);
    int visited = 0;
    manager.ForEach<const Speed, Marked>([&](const Speed&, Marked&) { ++visited; });
    EXPECT_EQ(visited, 0);
}

TEST_F(QueryTest, HasComponentInsidePassTellsEntitiesApart) {
    const Entity plain = Make(true, false);
    const Entity marked = Make(true, false);
    manager.AddComponent<Marked>(marked);
    std::vector<Entity> withMark;
    manager.ForEach<const Speed>([&](Entity e, const Speed&) {
        if (manager.HasComponent<Marked>(e)) withMark.push_back(e);
    });
    EXPECT_EQ(withMark, std::vector<Entity>{marked});
    EXPECT_FALSE(manager.HasComponent<Marked>(plain));
}

TEST_F(QueryTest, StructuralChangesInsidePassAreHeldBackUntilItEnds) {
    std::vector<Entity> all;
    for (int i = 0; i < 4; ++i) all.push_back(Make(true, false));
    int visited = 0;
    manager.ForEach<Speed>([&](Entity e, Speed&) {
        ++visited;
        manager.DestroyEntity(e);
        manager.AddComponent<Marked>(e);
        // Still there while the pass runs: the walk sees every entity once.
        EXPECT_TRUE(manager.Exists(e));
    });
    EXPECT_EQ(visited, 4);
    EXPECT_EQ(manager.Count(), 0u);
    EXPECT_EQ(platform::Log::Count("held back until the pass ends"), 1);
}

}  // namespace
