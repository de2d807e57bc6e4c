// Camera: the one eye the 3D scene is seen through: a perspective camera at its object's world
// position, looking at a world point, with a vertical field of view and near and far planes;
// on a screen narrower than a chosen shape it widens the view instead of cutting its sides.
// The renderer uses the first active one. Depends on glm and the engine's objects only.
#pragma once

#include <glm/glm.hpp>

#include "platform/engine/Component.h"
#include "platform/ui/Color.h"

namespace platform::render {

class Camera : public Component {
public:
    glm::vec3 target{0.0f, 0.0f, 10.0f};
    glm::vec3 up{0.0f, 1.0f, 0.0f};
    float fieldOfViewDegrees = 60.0f;
    // The narrowest width / height at which the view is as wide as the field of view makes it;
    // on a narrower screen (a phone held upright, a thin window) the vertical field grows so
    // everything that was in sight from side to side stays in sight. 0: never.
    float keepWidthAspect = 0.0f;
    float nearPlane = 0.1f;
    float farPlane = 200.0f;
    // What the screen shows where nothing is drawn.
    ui::Color background{0.02f, 0.02f, 0.06f, 1.0f};

    // World to clip space for a window of this width / height.
    glm::mat4 ViewProjection(float aspect) const;
    // The vertical field of view used at this width / height, in degrees.
    float VerticalFovDegrees(float aspect) const;
};

}  // namespace platform::render
