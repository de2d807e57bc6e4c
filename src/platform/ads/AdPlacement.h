// AdPlacement: the size and place of a banner. The standard banner is 320 by 50 points; the
// game only ever asks for it, at the bottom of the screen.
#pragma once

#include <glm/vec2.hpp>

namespace platform::ads {

enum class AdSize { Banner };
enum class AdPosition { Bottom, Top };

// Points on the canvas (a point is the window's shorter side / 720).
constexpr glm::vec2 SizeInPoints(AdSize) { return {320.0f, 50.0f}; }

}  // namespace platform::ads
