// CanvasLayout: where an interface element lands in the window. Canvas units: an element's
// position is a share of the window (x from the left, y from the top, 0..1), its size is in
// points, and a point is the window's shorter side / 720 pixels. So a 1280x720 desktop window
// and a 720x1280 phone screen both show a 36-point label 36 pixels high, each laid out to its
// own shape. Depends on glm and the engine's objects only; it draws nothing.
#pragma once

#include <glm/vec2.hpp>

namespace platform {
class Object;
}

namespace platform::ui {

struct PixelRect {
    glm::vec2 min{0.0f};
    glm::vec2 max{0.0f};
    bool Contains(glm::vec2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
    glm::vec2 Center() const { return (min + max) * 0.5f; }
    glm::vec2 Size() const { return max - min; }
};

class CanvasLayout {
public:
    static constexpr float kReferenceShortSide = 720.0f;

    explicit CanvasLayout(glm::vec2 screenPixels);

    glm::vec2 Screen() const { return screen_; }
    float PixelsPerPoint() const { return pixelsPerPoint_; }
    // A canvas position (shares of the window) in pixels.
    glm::vec2 Place(glm::vec2 canvasPosition) const { return canvasPosition * screen_; }
    // A rectangle of `sizePoints` centred on a canvas position.
    PixelRect Rect(glm::vec2 canvasPosition, glm::vec2 sizePoints) const;
    // The rectangle of an element on `object`: its world position is the canvas position and
    // its world scale stretches the size (a pulsing badge grows on screen).
    PixelRect RectOf(const Object& object, glm::vec2 sizePoints) const;

private:
    glm::vec2 screen_;
    float pixelsPerPoint_;
};

}  // namespace platform::ui
