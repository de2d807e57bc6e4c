// ComponentStorage on its own: storage order under add, overwrite and swap-remove, values
// staying with their entities, stale versions and the null entity. No manager involved:
// the storage is tested the way the manager uses it.
#include <gtest/gtest.h>

#include <vector>

#include "platform/ecs/ComponentStorage.h"

using platform::ecs::ComponentStorage;
using platform::ecs::Entity;

namespace {

// Replays lists of adds and removes on an empty storage and compares the resulting order, then
// checks single rules directly. Entries lie packed side by side, so removing one moves the last
// entry into the gap, and position, entity and value must stay in step. The table covers the
// order; the separate tests cover overwriting, versions, the null entity and clearing.
struct Op {
    bool add;  // false: remove
    uint32_t index;
};

struct OrderCase {
    const char* name;
    std::vector<Op> ops;
    std::vector<uint32_t> expected;  // entity indices in storage order
};

// The version is fixed at 1, so two calls with the same index name the same entity. Tests about
// versions build their entities by hand.
Entity E(uint32_t index) { return Entity{index, 1}; }

class StorageOrder : public ::testing::TestWithParam<OrderCase> {};

TEST_P(StorageOrder, FollowsInsertionAndSwapRemove) {
    ComponentStorage<int> storage;
    for (const Op& op : GetParam().ops) {
        if (op.add) {
            // The value is derived from the index, so a value left behind by a move can be told
            // from the right one.
            storage.Add(E(op.index), static_cast<int>(op.index) * 10);
        } else {
            // The result is ignored on purpose, since some rows remove an entity that was never
            // added.
            storage.Remove(E(op.index));
        }
    }
    std::vector<uint32_t> order;
    for (std::size_t i = 0; i < storage.Size(); ++i) {
        order.push_back(storage.Entities()[i].index);
        // The value moved with its entity.
        EXPECT_EQ(storage.ValueAt(i), static_cast<int>(storage.Entities()[i].index) * 10);
        // Lookup by entity must lead to the same slot as walking by position, which fails if a
        // move does not update the lookup.
        EXPECT_EQ(*storage.Find(storage.Entities()[i]), storage.ValueAt(i));
    }
    EXPECT_EQ(order, GetParam().expected);
}

// In the second row, 1 2 3 4 loses 2, the last entry 4 fills its slot, and the order becomes 1 4
// 3. In the re-add row, removing 1 from 1 2 3 gives 3 2, and adding it again appends it: 3 2 1.
// Row names become test names, so they must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Cases, StorageOrder,
    ::testing::Values(
        OrderCase{"AddsKeepInsertionOrder", {{true, 5}, {true, 1}, {true, 3}}, {5, 1, 3}},
        OrderCase{"RemoveMiddleMovesLastIn", {{true, 1}, {true, 2}, {true, 3}, {true, 4}, {false, 2}}, {1, 4, 3}},
        OrderCase{"RemoveFirst", {{true, 1}, {true, 2}, {true, 3}, {false, 1}}, {3, 2}},
        OrderCase{"RemoveLast", {{true, 1}, {true, 2}, {true, 3}, {false, 3}}, {1, 2}},
        OrderCase{"RemoveOnlyEntry", {{true, 7}, {false, 7}}, {}},
        OrderCase{"ReAddAfterRemoveAppends", {{true, 1}, {true, 2}, {true, 3}, {false, 1}, {true, 1}}, {3, 2, 1}},
        OrderCase{"ReAddExistingKeepsPlace", {{true, 1}, {true, 2}, {true, 1}}, {1, 2}},
        OrderCase{"RemoveAbsentChangesNothing", {{true, 1}, {true, 2}, {false, 9}, {false, 0}}, {1, 2}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ComponentStorage, AddOverwritesInPlace) {
    ComponentStorage<int> storage;
    storage.Add(E(1), 10);
    storage.Add(E(2), 20);
    // The entity is already present, so the value changes in its slot and the size stays at 2.
    storage.Add(E(1), 11);
    EXPECT_EQ(storage.Size(), 2u);
    EXPECT_EQ(*storage.Find(E(1)), 11);
    EXPECT_EQ(storage.Entities()[0], E(1));
}

TEST(ComponentStorage, StaleVersionDoesNotMatch) {
    ComponentStorage<int> storage;
    const Entity old{4, 1};
    const Entity reused{4, 2};
    storage.Add(old, 1);
    EXPECT_FALSE(storage.Has(reused));
    // A remove with the wrong version reports false and must leave the older entity's entry alone.
    EXPECT_FALSE(storage.Remove(reused));
    // The newer entity on the index takes the old one's entry over.
    storage.Add(reused, 2);
    EXPECT_EQ(storage.Size(), 1u);
    EXPECT_FALSE(storage.Has(old));
    EXPECT_EQ(*storage.Find(reused), 2);
}

TEST(ComponentStorage, NullEntityIsNeverStored) {
    ComponentStorage<int> storage;
    // Add returns a pointer to the stored value, or null when nothing was stored.
    EXPECT_EQ(storage.Add(Entity::Null(), 1), nullptr);
    EXPECT_FALSE(storage.Has(Entity::Null()));
    EXPECT_TRUE(storage.Empty());
}

TEST(ComponentStorage, ClearForgetsEverything) {
    ComponentStorage<int> storage;
    storage.Add(E(0), 1);
    storage.Add(E(3), 2);
    storage.Clear();
    EXPECT_TRUE(storage.Empty());
    EXPECT_FALSE(storage.Has(E(3)));
    // Adding after a clear must work as on a new storage, with no trace of the old slot.
    storage.Add(E(3), 5);
    EXPECT_EQ(*storage.Find(E(3)), 5);
}

}  // namespace
