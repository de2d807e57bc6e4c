// Entity templates: instances get independent copies of the stored values and a RenderLink
// to their template; the null template makes nothing. Converting scene objects into
// templates is not tested here.
#include <gtest/gtest.h>

#include "TestComponents.h"
#include "platform/ecs/EntityManager.h"
#include "platform/ecs/RenderLink.h"
#include "platform/ecs/Translation.h"
#include "platform/engine/Log.h"

using namespace platform::ecs;
using namespace ecs_test;

namespace {

TEST(EntityTemplate, InstancesGetIndependentCopies) {
    EntityManager manager;
    EntityTemplate tpl = manager.CreateTemplate();
    manager.AddToTemplate(tpl, Translation{glm::vec3(1.0f, 2.0f, 3.0f)});
    manager.AddToTemplate<Marked>(tpl);
    manager.AddToTemplate(tpl, Speed{1.0f});
    manager.AddToTemplate(tpl, Speed{5.0f});  // replaces, does not add a second
    EXPECT_EQ(tpl.ComponentCount(), 4u);      // RenderLink, Translation, Marked, Speed

    const Entity a = manager.Instantiate(tpl);
    const Entity b = manager.Instantiate(tpl);
    ASSERT_NE(a, b);
    manager.SetComponentData(a, Translation{glm::vec3(9.0f)});

    // Neither the other instance nor the template saw the change.
    const Entity c = manager.Instantiate(tpl);
    EXPECT_EQ(manager.GetComponentData<Translation>(b).Value, glm::vec3(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(manager.GetComponentData<Translation>(c).Value, glm::vec3(1.0f, 2.0f, 3.0f));
    EXPECT_FLOAT_EQ(manager.GetComponentData<Speed>(b).Value, 5.0f);
    EXPECT_TRUE(manager.HasComponent<Marked>(b));
    EXPECT_EQ(manager.GetComponentData<RenderLink>(a).templateId, tpl.Id());
}

TEST(EntityTemplate, EachTemplateHasItsOwnId) {
    EntityManager manager;
    const EntityTemplate first = manager.CreateTemplate();
    const EntityTemplate second = manager.CreateTemplate();
    EXPECT_NE(first.Id(), second.Id());
    EXPECT_FALSE(first.IsNull());
    EXPECT_EQ(manager.GetComponentData<RenderLink>(manager.Instantiate(second)).templateId, second.Id());
}

TEST(EntityTemplate, NullTemplateMakesNothing) {
    platform::Log::Clear();
    EntityManager manager;
    EntityTemplate null;
    EXPECT_TRUE(null.IsNull());
    EXPECT_EQ(null.Id(), -1);
    EXPECT_EQ(manager.Instantiate(null), Entity::Null());
    EXPECT_EQ(manager.Count(), 0u);

    manager.AddToTemplate(null, Speed{1.0f});
    EXPECT_EQ(null.ComponentCount(), 0u);
    EXPECT_TRUE(platform::Log::Contains("AddToTemplate<Speed> on the null template"));
}

}  // namespace
