// The frame as drawn: world points land where the camera sees them (lane 0 on the right),
// boxes show only their faces toward the eye, ground comes first and the rest far to near,
// the track running under the camera is cut at the near plane, note entities are drawn with
// their template's look, canvases stack by sort order with the focus ring on top, and a screen
// narrower than the camera's shape widens the view instead of losing its sides.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/ecs/EntityManager.h"
#include "platform/ecs/ObjectConversion.h"
#include "platform/ecs/Translation.h"
#include "platform/ecs/WorldBehaviour.h"
#include "platform/render/Camera.h"
#include "platform/render/Look.h"
#include "platform/render/SceneDraw.h"
#include "platform/ui/Button.h"
#include "platform/ui/ButtonInput.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "support/EngineFixture.h"

using namespace platform;
using namespace platform::render;

namespace {

const glm::vec2 SCREEN{1280.0f, 720.0f};

class SceneDrawTest : public spectrail::testing::EngineFixture {
protected:
    SceneDrawTest() {
        Object& eye = engine.CreateObject("camera");
        eye.GetTransform().localPosition = {0.0f, 3.0f, -5.0f};
        eye.AddComponent<Camera>().target = {0.0f, 0.0f, 6.0f};
    }
    Look& AddLook(glm::vec3 at, ui::Color color, bool ground = false, Shape shape = Shape::Box,
                  glm::vec3 size = glm::vec3(1.0f)) {
        Object& o = engine.CreateObject("look");
        o.GetTransform().localPosition = at;
        Look& look = o.AddComponent<Look>();
        look.color = color;
        look.ground = ground;
        look.shape = shape;
        look.size = size;
        look.lit = false;  // the flat colour, so the test can tell looks apart
        return look;
    }
    void Draw() { scene.Build(engine, SCREEN, list); }
    // Vertices of one colour, in drawing order.
    int CountColor(const ui::Color& c) const {
        int n = 0;
        for (const Vertex& v : list.triangles) n += v.color == c ? 1 : 0;
        return n;
    }
    size_t FirstOf(const ui::Color& c) const {
        for (size_t i = 0; i < list.triangles.size(); ++i) {
            if (list.triangles[i].color == c) return i;
        }
        return list.triangles.size();
    }

    SceneDraw scene;
    DrawList list;
    const ui::Color red{1, 0, 0, 1}, green{0, 1, 0, 1}, blue{0, 0, 1, 1};
};

struct ProjectCase {
    const char* name;
    glm::vec3 world;
    bool seen;
    int side;  // -1 left of the centre, 0 on it, +1 right of it
};

class SceneDrawProjects : public SceneDrawTest, public ::testing::WithParamInterface<ProjectCase> {};

TEST_P(SceneDrawProjects, WorldPointsLandWhereTheCameraSeesThem) {
    Draw();  // takes the camera
    const ProjectCase& c = GetParam();
    glm::vec2 p;
    float distance = 0.0f;
    ASSERT_EQ(scene.Project(c.world, p, distance), c.seen);
    if (!c.seen) return;
    EXPECT_GT(distance, 0.0f);
    // Braced: the gtest macros end in an else of their own.
    if (c.side == 0) {
        EXPECT_NEAR(p.x, SCREEN.x * 0.5f, 0.5f);
    } else if (c.side > 0) {
        EXPECT_GT(p.x, SCREEN.x * 0.5f + 10.0f);
    } else {
        EXPECT_LT(p.x, SCREEN.x * 0.5f - 10.0f);
    }
    EXPECT_GE(p.y, 0.0f);
    EXPECT_LE(p.y, SCREEN.y);
}

INSTANTIATE_TEST_SUITE_P(Points, SceneDrawProjects,
                         ::testing::Values(ProjectCase{"Ahead", {0, 0, 6}, true, 0},
                                           // Lane 0 sits at +x and is the player's right.
                                           ProjectCase{"LaneZeroIsRight", {1.5f, 0, 3}, true, 1},
                                           ProjectCase{"LaneTwoIsLeft", {-1.5f, 0, 3}, true, -1},
                                           ProjectCase{"BehindTheCamera", {0, 3, -8}, false, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// A phone held upright sees as far to each side as a 16:9 screen: a point near the right edge
// keeps its place across the width. The camera's own shape and wider ones keep its field.
TEST_F(SceneDrawTest, ANarrowScreenWidensTheViewInsteadOfLosingItsSides) {
    Camera& camera = *engine.Find("camera")->GetComponent<Camera>();
    camera.keepWidthAspect = 16.0f / 9.0f;
    const glm::vec3 nearTheEdge{4.0f, 0.0f, 3.0f};
    const glm::vec2 upright{405.0f, 720.0f};
    glm::vec2 wide, narrow, cut;
    float distance = 0.0f;
    scene.Build(engine, SCREEN, list);
    ASSERT_TRUE(scene.Project(nearTheEdge, wide, distance));
    ASSERT_LT(wide.x, SCREEN.x);
    scene.Build(engine, upright, list);
    ASSERT_TRUE(scene.Project(nearTheEdge, narrow, distance));
    EXPECT_NEAR(narrow.x / upright.x, wide.x / SCREEN.x, 1e-3f);
    camera.keepWidthAspect = 0.0f;  // the plain vertical field: the point falls off the side
    scene.Build(engine, upright, list);
    ASSERT_TRUE(scene.Project(nearTheEdge, cut, distance));
    EXPECT_GT(cut.x, upright.x);
    camera.keepWidthAspect = 16.0f / 9.0f;
    for (const float aspect : {16.0f / 9.0f, 21.0f / 9.0f}) {
        EXPECT_FLOAT_EQ(camera.VerticalFovDegrees(aspect), camera.fieldOfViewDegrees) << aspect;
    }
}

TEST_F(SceneDrawTest, FartherGroundLiesHigherOnTheScreen) {
    Draw();
    glm::vec2 near, far;
    float dn, df;
    ASSERT_TRUE(scene.Project({0, 0, 1}, near, dn));
    ASSERT_TRUE(scene.Project({0, 0, 12}, far, df));
    EXPECT_LT(far.y, near.y);
    EXPECT_GT(df, dn);
}

TEST_F(SceneDrawTest, ABoxShowsOnlyTheFacesTurnedToTheEye) {
    AddLook({0, 0, 5}, red);
    Draw();
    // Seen from above and straight ahead: its top and its front, two triangles each.
    EXPECT_EQ(CountColor(red), 12);
    // A flat quad is seen from both sides.
    AddLook({0, 0, 8}, green, false, Shape::Quad);
    Draw();
    EXPECT_EQ(CountColor(green), 6);
}

TEST_F(SceneDrawTest, GroundFirstInOrderMadeThenFarToNear) {
    AddLook({0, 0, 3}, red);                                   // near
    AddLook({0, 0, 12}, green);                                // far
    AddLook({0, -1, 5}, blue, true, Shape::Quad, {5, 0, 20});  // the track, made last
    Draw();
    ASSERT_EQ(FirstOf(blue), 0u);
    EXPECT_LT(FirstOf(green), FirstOf(red));
}

TEST_F(SceneDrawTest, TheTrackUnderTheCameraIsCutAtTheNearPlane) {
    // From far behind the camera to far ahead of it.
    AddLook({0, 0, 5}, blue, true, Shape::Quad, {5, 0, 60});
    Draw();
    ASSERT_GE(CountColor(blue), 3);
    for (const Vertex& v : list.triangles) {
        ASSERT_TRUE(std::isfinite(v.position.x) && std::isfinite(v.position.y));
        // Cut, a corner may reach off the screen, but not fling across it.
        EXPECT_LT(std::abs(v.position.x), 100.0f * SCREEN.x);
        EXPECT_LT(std::abs(v.position.y), 100.0f * SCREEN.y);
    }
}

TEST_F(SceneDrawTest, InactiveLooksAreNotDrawn) {
    Look& look = AddLook({0, 0, 5}, red);
    look.GetObject().SetActive(false);
    Draw();
    EXPECT_EQ(CountColor(red), 0);
}

TEST_F(SceneDrawTest, NoteEntitiesAreDrawnWithTheirTemplatesLook) {
    auto& world = engine.CreateObject("world").AddComponent<ecs::WorldBehaviour>().GetWorld();
    Object& root = engine.CreateObject("templates");
    root.SetActive(false);  // templates lend their look; they are not drawn themselves
    Object& note = engine.CreateObject("note", &root);
    Object& cap = engine.CreateObject("cap", &note);
    cap.GetTransform().localPosition = {0.0f, 0.5f, 0.0f};
    Look& look = cap.AddComponent<Look>();
    look.color = red;
    look.lit = false;
    const ecs::EntityTemplate tpl = ecs::ConvertObject(world.Manager(), note);
    Draw();
    EXPECT_EQ(CountColor(red), 0);
    const ecs::Entity e = world.Manager().Instantiate(tpl);
    world.Manager().SetComponentData(e, ecs::Translation{glm::vec3(1.5f, 0.0f, 4.0f)});
    Draw();
    ASSERT_GT(CountColor(red), 0);
    glm::vec2 lane0;
    float d;
    ASSERT_TRUE(scene.Project({1.5f, 0.5f, 4.0f}, lane0, d));
    glm::vec2 mean(0.0f);
    int n = 0;
    for (const Vertex& v : list.triangles) {
        if (v.color == red) {
            mean += v.position;
            ++n;
        }
    }
    mean /= static_cast<float>(n);
    EXPECT_NEAR(mean.x, lane0.x, 40.0f);  // drawn where the entity is, with the child's offset
    EXPECT_NEAR(mean.y, lane0.y, 40.0f);
}

TEST_F(SceneDrawTest, CanvasesStackBySortOrderWithTheFocusRingOnTop) {
    auto make = [&](int order, ui::Color color, glm::vec2 at) -> Object& {
        Object& c = engine.CreateObject("canvas");
        c.AddComponent<ui::Canvas>().SetSortOrder(order);
        Object& o = engine.CreateObject("image", &c);
        o.GetTransform().localPosition = {at.x, at.y, 0.0f};
        o.AddComponent<ui::Image>().SetColor(color);
        return o;
    };
    Object& top = make(5, red, {0.5f, 0.5f});
    make(0, green, {0.25f, 0.5f});
    Object& hidden = make(1, blue, {0.75f, 0.5f});
    hidden.SetActive(false);
    top.AddComponent<ui::Button>();
    ui::ButtonInput router(engine);
    engine.GetServices().Provide<ui::ButtonInput>(&router);
    router.SetFocus(top.GetComponent<ui::Button>());
    Draw();
    engine.GetServices().Provide<ui::ButtonInput>(nullptr);
    ASSERT_EQ(list.items.size(), 3u);  // green, red, the ring; the hidden one not at all
    EXPECT_EQ(list.items[0].color, green);
    EXPECT_EQ(list.items[1].color, red);
    EXPECT_EQ(list.items[2].kind, DrawItem::Kind::Ring);
    // 100 x 100 points at the middle of a 1280 x 720 window, one point a pixel.
    EXPECT_FLOAT_EQ(list.items[1].rect.min.x, 590.0f);
    EXPECT_FLOAT_EQ(list.items[1].rect.max.y, 410.0f);
    EXPECT_LT(list.items[2].rect.min.x, list.items[1].rect.min.x);
}

TEST_F(SceneDrawTest, LabelsScaleWithTheWindowAndVanishAtScaleZero) {
    Object& c = engine.CreateObject("canvas");
    c.AddComponent<ui::Canvas>();
    Object& o = engine.CreateObject("label", &c);
    auto& text = o.AddComponent<ui::Text>();
    text.SetText("Score");
    text.SetFontSize(40.0f);
    text.SetFitWidth(100.0f);  // its box grows with it: 200 pixels at two pixels a point
    scene.Build(engine, {2560.0f, 1440.0f}, list);
    ASSERT_EQ(list.items.size(), 1u);
    EXPECT_FLOAT_EQ(list.items[0].pixelHeight, 80.0f);
    EXPECT_FLOAT_EQ(list.items[0].fitPixels, 200.0f);
    o.GetTransform().localScale = glm::vec3(1.5f);  // a pulse grows the box with the text
    scene.Build(engine, {2560.0f, 1440.0f}, list);
    EXPECT_FLOAT_EQ(list.items[0].fitPixels, 300.0f);
    o.GetTransform().localScale = glm::vec3(0.0f);  // a pop-up hidden by its pool
    Draw();
    EXPECT_TRUE(list.items.empty());
}

}  // namespace
