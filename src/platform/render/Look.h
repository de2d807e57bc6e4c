// Look: how a 3D object appears: a box or a flat quad of a colour, sized in world units and
// placed, turned and scaled with its object. Ground looks (the track, its lanes) are drawn
// first, in the order they were made; everything else is sorted back to front. Note templates
// carry looks too: every note made from them is drawn with them. Data only; draws nothing.
#pragma once

#include <glm/vec3.hpp>

#include "platform/engine/Component.h"
#include "platform/ui/Color.h"

namespace platform::render {

enum class Shape { Box, Quad };

class Look : public Component {
public:
    Shape shape = Shape::Box;
    // Box: width, height, depth. Quad: width and depth, lying flat (its height is ignored).
    glm::vec3 size{1.0f};
    // Offset from the object's position, in the object's own space.
    glm::vec3 offset{0.0f};
    ui::Color color = ui::Color::White();
    // Lit faces: a box's top is brightest and its sides darker; unlit is the flat colour (a glow).
    bool lit = true;
    bool ground = false;
};

}  // namespace platform::render
