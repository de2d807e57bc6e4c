// TextPool: flies a message in from a start point to the pool's own position, holds it, flies
// it back and hides it. Streak milestones, combo tallies and the new-record message use it.
#pragma once

#include <glm/vec3.hpp>

#include "presentation/PopupPool.h"

namespace spectrail {

class TextPool : public PopupPool {
public:
    glm::vec3 startPoint{0.0f};

protected:
    void Animate(platform::Object& text) override;

private:
    void Stay(platform::Object& text);
};

}  // namespace spectrail
