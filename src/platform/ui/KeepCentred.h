// KeepCentred: keeps a centred panel together around the window's middle when the window changes
// its size: each child of the panel's object keeps its distance in points from the middle, and
// each deeper object its distance in points from its parent (positions are shares of the window,
// so the same points are other shares on another shape; sizes are points and stay). For a dialog
// or an overlay whose parts are placed around the middle (a quit question, a pause, a result
// card); the panel's object sits at the window's origin. Depends on Relayout and CanvasLayout.
#pragma once

#include <glm/vec2.hpp>

namespace platform {
class Engine;
class Object;
}  // namespace platform

namespace platform::ui {

class KeepCentred {
public:
    // From now on `panel`, laid out for the window as it is now, follows the window's changes.
    static void Attach(Engine& engine, Object& panel);

    // Moves the children of `root`, laid out on a window of `from` points, to where the same
    // points put them on a window of `to` points.
    static void Move(Object& root, glm::vec2 from, glm::vec2 to);
    // The window's size in points (its shorter side is 720 points).
    static glm::vec2 Points(glm::vec2 screenPixels);
};

}  // namespace platform::ui
