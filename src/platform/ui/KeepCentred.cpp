// KeepCentred: a Relayout on the panel whose arrangement is the move around the middle.
#include "platform/ui/KeepCentred.h"

#include <memory>

#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"
#include "platform/ui/CanvasLayout.h"
#include "platform/ui/Relayout.h"

namespace platform::ui {

namespace {

// A distance of `share` of the `from` window, as a share of the `to` window.
glm::vec2 Rescaled(glm::vec2 share, glm::vec2 from, glm::vec2 to) { return share * from / to; }

void MoveOffsets(Transform& parent, glm::vec2 from, glm::vec2 to) {
    for (Transform* child : parent.Children()) {
        const glm::vec2 at = Rescaled(glm::vec2(child->localPosition), from, to);
        child->localPosition = glm::vec3(at, child->localPosition.z);
        MoveOffsets(*child, from, to);
    }
}

}  // namespace

glm::vec2 KeepCentred::Points(glm::vec2 screenPixels) {
    const CanvasLayout layout(screenPixels);
    return layout.Screen() / layout.PixelsPerPoint();
}

void KeepCentred::Move(Object& root, glm::vec2 from, glm::vec2 to) {
    for (Transform* child : root.GetTransform().Children()) {
        const glm::vec2 fromMiddle = Rescaled(glm::vec2(child->localPosition) - 0.5f, from, to);
        child->localPosition = glm::vec3(fromMiddle + 0.5f, child->localPosition.z);
        MoveOffsets(*child, from, to);
    }
}

void KeepCentred::Attach(Engine& engine, Object& panel) {
    const glm::vec2 built = engine.GetInput().ScreenSize();
    auto& relayout = panel.AddComponent<Relayout>();
    relayout.BuiltFor(built);
    // The points the children stand on now; each arrangement moves them on from there.
    auto points = std::make_shared<glm::vec2>(Points(built));
    Object* root = &panel;
    relayout.arrange = [root, points](glm::vec2 screen) {
        const glm::vec2 now = Points(screen);
        Move(*root, *points, now);
        *points = now;
    };
}

}  // namespace platform::ui
