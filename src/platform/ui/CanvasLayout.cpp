/*
 * Converts canvas positions and point sizes to pixel rectangles, with RectOf passing an object's
 * transform through Rect.
 */
#include "platform/ui/CanvasLayout.h"

#include <algorithm>

#include "platform/engine/Object.h"

namespace platform::ui {

// A 0x0 window counts as 1x1, so dividing by Screen() stays finite.
CanvasLayout::CanvasLayout(glm::vec2 screenPixels)
    : screen_(glm::max(screenPixels, glm::vec2(1.0f))),
      pixelsPerPoint_(std::min(screen_.x, screen_.y) / kReferenceShortSide) {}

PixelRect CanvasLayout::Rect(glm::vec2 canvasPosition, glm::vec2 sizePoints) const {
    const glm::vec2 centre = Place(canvasPosition);
    // Negative scale would otherwise swap min and max, and Contains would reject every point.
    const glm::vec2 half = glm::abs(sizePoints) * (0.5f * pixelsPerPoint_);
    return {centre - half, centre + half};
}

PixelRect CanvasLayout::RectOf(const Object& object, glm::vec2 sizePoints) const {
    const Transform& t = object.GetTransform();
    const glm::vec3 scale = t.LossyScale();
    return Rect(glm::vec2(t.WorldPosition()), sizePoints * glm::vec2(scale.x, scale.y));
}

}  // namespace platform::ui
