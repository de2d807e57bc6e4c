#include "platform/render/Camera.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/engine/Object.h"

namespace platform::render {

glm::mat4 Camera::ViewProjection(float aspect) const {
    const glm::vec3 eye = GetTransform().WorldPosition();
    // Our world is left-handed as the game sees it (lane 0 at +x lies on the player's right
    // when looking down +z), so the view is mirrored in x to keep +x on the right of the screen.
    const glm::mat4 view = glm::scale(glm::mat4(1.0f), glm::vec3(-1.0f, 1.0f, 1.0f)) * glm::lookAt(eye, target, up);
    return glm::perspective(glm::radians(VerticalFovDegrees(aspect)), aspect, nearPlane, farPlane) * view;
}

// The horizontal half-angle that the field of view gives at keepWidthAspect, kept at this aspect.
float Camera::VerticalFovDegrees(float aspect) const {
    if (!(keepWidthAspect > 0.0f) || !(aspect > 0.0f) || aspect >= keepWidthAspect) return fieldOfViewDegrees;
    const float halfTan = std::tan(glm::radians(fieldOfViewDegrees) * 0.5f) * keepWidthAspect / aspect;
    return glm::degrees(2.0f * std::atan(halfTan));
}

}  // namespace platform::render
