// SceneDraw: turns the engine's objects into a DrawList for one frame: looks of objects and of
// note entities (found through their RenderLink), particle bursts and 3D labels seen through
// the camera, then every canvas in sort order with its images, sliders, labels and the focus
// ring. Shared by every backend and testable without a window; it touches no library.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "platform/engine/Ref.h"
#include "platform/render/DrawList.h"

namespace platform {
class Engine;
class Object;
}  // namespace platform

namespace platform::ui {
class ParticleEffect;
}

namespace platform::render {

class Camera;
class Look;

class SceneDraw {
public:
    // Fills `out` for a window of `screen` pixels.
    void Build(Engine& engine, glm::vec2 screen, DrawList& out);

    // Where a world point lands on the screen (pixels) and how far ahead it is; false when it
    // lies behind the camera.
    bool Project(const glm::vec3& world, glm::vec2& pixels, float& distance) const;

private:
    struct Triangle {
        Vertex v[3];
        float depth;
        bool ground;
        uint32_t order;
    };
    struct LinkedLook {
        const Look* look;
        glm::mat4 relative;  // from the template object to the look's object
    };

    void BuildWorld(Engine& engine);
    void AddLook(const Look& look, const glm::mat4& model);
    void AddEntities(Engine& engine);
    const std::vector<LinkedLook>& LooksOf(const Object& templateObject, int32_t templateId);
    void AddParticles(const ui::ParticleEffect& effect, const glm::vec3& origin, uint64_t seed);
    void AddBillboard(const glm::vec3& centre, float size, const ui::Color& color);
    void AddTriangle(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const ui::Color& color, bool ground);
    void EmitClipped(const glm::vec4* clip, int count, const ui::Color& color, bool ground);
    void BuildCanvases(Engine& engine);
    void AddUiObject(const Object& object, const ui::CanvasLayout& layout, const Object* focused);
    glm::vec2 ToScreen(const glm::vec4& clip) const;

    DrawList* out_ = nullptr;
    glm::mat4 viewProjection_{1.0f};
    glm::vec3 eye_{0.0f};
    float focalPixels_ = 1.0f;
    bool haveCamera_ = false;
    uint32_t order_ = 0;
    std::vector<Triangle> tris_;
    std::vector<const Object*> canvases_;
    struct Linked {
        Ref<const Object> source;
        std::vector<LinkedLook> looks;
    };
    std::unordered_map<int32_t, Linked> linked_;
};

}  // namespace platform::render
