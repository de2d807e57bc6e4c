// ScrollRect: a scrolling view over content taller than its viewport, as data for the renderer
// and for the list that fills it. The scroll position is normalised as usual for scroll views:
// y = 1 is the top of the content, y = 0 the bottom (x the same from left to right). Sizes are
// in canvas points. It reads no input and draws nothing; wheel and drag reach it through Scroll.
#pragma once

#include <glm/vec2.hpp>

#include "platform/engine/Component.h"

namespace platform::ui {

class ScrollRect : public Component {
public:
    // The visible area, centred on the object's position. Negative sizes count as zero.
    void SetViewportSize(const glm::vec2& points);
    const glm::vec2& ViewportSize() const { return viewport_; }
    // The content's whole size. The offset in points is kept when the content grows or shrinks,
    // clamped to the new range, so a list that changes below the player does not jump.
    void SetContentSize(const glm::vec2& points);
    const glm::vec2& ContentSize() const { return content_; }

    // Each axis clamped to 0..1; not a number keeps the old value. Content that fits the
    // viewport has nothing to scroll and reads as the top (y = 1) whatever was set.
    void SetNormalizedPosition(const glm::vec2& position);
    glm::vec2 NormalizedPosition() const;

    // Moves the view by a wheel turn or a drag, in points; positive y scrolls toward the top.
    void Scroll(const glm::vec2& points);

    // How far the viewport's top edge lies below the content's top, 0 .. ScrollRange().y.
    float VerticalOffset() const { return offset_.y; }
    float HorizontalOffset() const { return offset_.x; }
    // How far the content can move: its size beyond the viewport, never below zero.
    glm::vec2 ScrollRange() const;

private:
    void ClampOffset();

    glm::vec2 viewport_{100.0f, 100.0f};
    glm::vec2 content_{0.0f, 0.0f};
    glm::vec2 offset_{0.0f, 0.0f};  // from the top left of the content
};

}  // namespace platform::ui
