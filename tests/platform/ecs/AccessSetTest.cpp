// AccessSet: which pairs of passes must not overlap, tested as a table over read/write
// combinations in both directions. Depends on the test components only; job ordering itself
// is tested with real jobs in JobHandleTest.
#include <gtest/gtest.h>

#include "TestComponents.h"
#include "platform/ecs/AccessSet.h"

using platform::ecs::AccessSet;
using namespace ecs_test;

TEST(AccessSet, ConflictsOnlyWhereOneSideWrites) {
    struct Case {
        const char* name;
        AccessSet a;
        AccessSet b;
        bool conflict;
    };
    const Case cases[] = {
        {"ReadRead", AccessSet::Of<const Speed>(), AccessSet::Of<const Speed>(), false},
        {"WriteRead", AccessSet::Of<Speed>(), AccessSet::Of<const Speed>(), true},
        {"ReadWrite", AccessSet::Of<const Speed>(), AccessSet::Of<Speed>(), true},
        {"WriteWrite", AccessSet::Of<Speed>(), AccessSet::Of<Speed>(), true},
        {"DisjointWrites", AccessSet::Of<Speed>(), AccessSet::Of<Spin>(), false},
        {"SharedReadOwnWrites", AccessSet::Of<const Speed, Spin>(), AccessSet::Of<const Speed, Counter>(), false},
        {"WriteAmongReads", AccessSet::Of<const Speed, const Marked>(), AccessSet::Of<const Spin, Marked>(), true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.a.ConflictsWith(c.b), c.conflict) << c.name;
        EXPECT_EQ(c.b.ConflictsWith(c.a), c.conflict) << c.name << " (reversed)";
    }
}
