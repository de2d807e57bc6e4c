// Relayout: lays its object's interface out again whenever the window changes its size (a phone
// turned, a window dragged to another shape), while the object lives, so a screen that is in use
// keeps everything the player is doing (a running game, a measurement, an open dialog) and only
// moves. It runs in paused frames too, and when its object comes back after being hidden, for a
// change it missed. Depends on the engine's input; what "laid out" means is `arrange`'s.
#pragma once

#include <functional>

#include <glm/vec2.hpp>

#include "platform/engine/Behaviour.h"

namespace platform::ui {

class Relayout : public Behaviour {
public:
    // Places what the window's new size moves; called with the window in pixels. The builder lays
    // the screen out for the size it was built at: this runs only once the size changes.
    std::function<void(glm::vec2 screenPixels)> arrange;

    // The window's size the screen was built for, when it was built before this wakes (on an
    // object that was hidden from the start): a change since then is arranged for at once.
    void BuiltFor(glm::vec2 screenPixels) { arrangedFor_ = screenPixels; }

    void Awake() override;
    void OnEnable() override { Follow(); }
    void Update() override { Follow(); }

private:
    void Follow();
    glm::vec2 arrangedFor_{0.0f};
};

}  // namespace platform::ui
