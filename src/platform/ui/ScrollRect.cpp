// ScrollRect: the offset in points is the state; the normalised position is derived from it,
// so content that changes size never leaves the view outside the content.
#include "platform/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include <glm/common.hpp>

namespace platform::ui {

namespace {

glm::vec2 NonNegative(const glm::vec2& v) {
    auto fix = [](float f) { return std::isfinite(f) && f > 0.0f ? f : 0.0f; };
    return {fix(v.x), fix(v.y)};
}

}  // namespace

void ScrollRect::SetViewportSize(const glm::vec2& points) {
    viewport_ = NonNegative(points);
    ClampOffset();
}

void ScrollRect::SetContentSize(const glm::vec2& points) {
    content_ = NonNegative(points);
    ClampOffset();
}

glm::vec2 ScrollRect::ScrollRange() const { return glm::max(content_ - viewport_, glm::vec2(0.0f)); }

void ScrollRect::SetNormalizedPosition(const glm::vec2& position) {
    const glm::vec2 range = ScrollRange();
    if (std::isfinite(position.x)) offset_.x = std::clamp(position.x, 0.0f, 1.0f) * range.x;
    if (std::isfinite(position.y)) offset_.y = (1.0f - std::clamp(position.y, 0.0f, 1.0f)) * range.y;
}

glm::vec2 ScrollRect::NormalizedPosition() const {
    const glm::vec2 range = ScrollRange();
    return {range.x > 0.0f ? offset_.x / range.x : 0.0f, range.y > 0.0f ? 1.0f - offset_.y / range.y : 1.0f};
}

void ScrollRect::Scroll(const glm::vec2& points) {
    if (!std::isfinite(points.x) || !std::isfinite(points.y)) return;
    // Scrolling toward the top brings the content down: the offset below the top shrinks.
    offset_.x -= points.x;
    offset_.y -= points.y;
    ClampOffset();
}

void ScrollRect::ClampOffset() { offset_ = glm::clamp(offset_, glm::vec2(0.0f), ScrollRange()); }

}  // namespace platform::ui
