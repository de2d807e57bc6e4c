// The combo notes' spin: every part of the turn checked against glm's own quaternion algebra
// (normalise, then turn about the note's own up axis on the right), with the turn's sign seen
// on a real vector, in the parallel pass and the serial one alike.
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "core/NoteComponents.h"
#include "platform/ecs/EntityManager.h"
#include "platform/ecs/Rotation.h"
#include "simulation/RotationSystem.h"
#include "support/HostFixture.h"

using namespace spectrail;

namespace {

constexpr float kDt = 1.0f / 60.0f;
const glm::vec3 kUp(0.0f, 1.0f, 0.0f);

struct RotationSystemTest : spectrail::testing::HostFixture {
    platform::ecs::World& world = MakeWorld();
    RotationSystem& system = world.CreateSystem<RotationSystem>();

    RotationSystemTest() { Frames(1); }  // the engine's first frame has no time before it: dt 0

    platform::ecs::Entity Spinning(glm::quat q, float speed) {
        auto& m = world.Manager();
        const auto e = m.CreateEntity();
        m.AddComponent(e, platform::ecs::Rotation{q});
        m.AddComponent(e, RotationSpeed{speed});
        return e;
    }
    glm::quat Orientation(platform::ecs::Entity e) {
        return world.Manager().GetComponentData<platform::ecs::Rotation>(e).Value;
    }
};

void ExpectNear(const glm::quat& actual, const glm::quat& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-5f);
    EXPECT_NEAR(actual.y, expected.y, 1e-5f);
    EXPECT_NEAR(actual.z, expected.z, 1e-5f);
    EXPECT_NEAR(actual.w, expected.w, 1e-5f);
}

struct SpinCase {
    const char* name;
    glm::quat start;  // not always of unit length
    float speed;      // radians per second
};

const SpinCase kCases[] = {
    {"UnitIdentityTurnsForward", glm::identity<glm::quat>(), 1.0f},
    {"ScaledIdentityIsNormalisedFirst", glm::quat(3.0f, 0.0f, 0.0f, 0.0f), 2.0f},
    {"TiltedNoteTurnsAboutItsOwnUp", glm::angleAxis(0.7f, glm::normalize(glm::vec3(1.0f, 2.0f, 3.0f))) * 0.5f, -1.5f},
    {"StillNoteIsOnlyNormalised", glm::quat(0.0f, 0.0f, 2.0f, 0.0f), 0.0f},
};

}  // namespace

TEST_F(RotationSystemTest, EachFrameNormalisesThenTurnsOnTheRightAboutY) {
    for (const SpinCase& c : kCases) {
        SCOPED_TRACE(c.name);
        const auto e = Spinning(c.start, c.speed);
        Frames(1);
        ExpectNear(Orientation(e), glm::normalize(c.start) * glm::angleAxis(c.speed * kDt, kUp));
        Frames(29);
        ExpectNear(Orientation(e), glm::normalize(c.start) * glm::angleAxis(c.speed * 30.0f * kDt, kUp));
        EXPECT_NEAR(glm::length(Orientation(e)), 1.0f, 1e-5f);
    }
}

// A positive speed turns the note counter-clockwise seen from above (right-handed about +y):
// its local x axis swings toward -z.
TEST_F(RotationSystemTest, PositiveSpeedTurnsTheNoteCounterClockwiseFromAbove) {
    const auto e = Spinning(glm::identity<glm::quat>(), 1.0f);
    Frames(30);  // half a radian
    const glm::vec3 x = Orientation(e) * glm::vec3(1.0f, 0.0f, 0.0f);
    EXPECT_NEAR(x.x, std::cos(0.5f), 1e-5f);
    EXPECT_NEAR(x.y, 0.0f, 1e-6f);
    EXPECT_NEAR(x.z, -std::sin(0.5f), 1e-5f);
}

// The serial pass (the benchmark's baseline) must spin exactly as the frame's parallel one.
TEST_F(RotationSystemTest, SerialPassTurnsLikeTheParallelOne) {
    for (const SpinCase& c : kCases) {
        SCOPED_TRACE(c.name);
        const auto e = Spinning(c.start, c.speed);
        Frames(1);           // the parallel pass: one turn
        system.RunSerial();  // the serial pass with the same frame time: a second
        ExpectNear(Orientation(e), glm::normalize(c.start) * glm::angleAxis(c.speed * 2.0f * kDt, kUp));
    }
}
