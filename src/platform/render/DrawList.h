// DrawList: one frame as the screen will show it, in pixels and in drawing order: the 3D
// scene's triangles (already projected, clipped and sorted back to front), then the interface
// items (rectangles, pictures, labels, focus rings) canvas by canvas. A backend only has to
// put these on the screen. Kept between frames so a warm frame allocates nothing.
#pragma once

#include <cstdint>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/ui/CanvasLayout.h"
#include "platform/ui/Color.h"
#include "platform/ui/Text.h"

namespace platform::ui {
class Texture;
}

namespace platform::render {

struct Vertex {
    glm::vec2 position;  // pixels
    ui::Color color;
};

struct DrawItem {
    enum class Kind { Rect, Picture, Label, Ring };
    Kind kind = Kind::Rect;
    ui::PixelRect rect;                    // Rect, Picture, Ring: the area; Label: its anchor in min
    ui::Color color;                       // tint and opacity
    const ui::Texture* texture = nullptr;  // Picture
    float fill = 1.0f;                     // Picture and Rect: share shown from the left
    const ui::Text* text = nullptr;        // Label
    float pixelHeight = 0.0f;              // Label: the font's size on screen
    float fitPixels = 0.0f;                // Label: shrunk to this width on screen (0: never)
    ui::TextAlignment alignment = ui::TextAlignment::Center;
    float depth = 0.0f;  // 3D labels: for sorting with each other
};

struct DrawList {
    glm::vec2 screen{0.0f};
    float pixelsPerPoint = 1.0f;
    ui::Color clear{0.0f, 0.0f, 0.0f, 1.0f};
    std::vector<Vertex> triangles;  // three per triangle
    std::vector<DrawItem> world;    // labels in the scene, back to front, over the triangles
    std::vector<DrawItem> items;    // the interface, in drawing order

    void Clear() {
        triangles.clear();
        world.clear();
        items.clear();
    }
};

}  // namespace platform::render
