// OrientationWatch: a screen laid out for a wide window is built again when the window turns
// upright (a phone rotated, a window dragged narrow), and the other way round. It waits while a
// dialog is open, so a turn never throws away what the player was in the middle of. Depends on
// the engine's input and the ui's canvas layout and modal layer; what "built again" means is
// the scene's (`relayout`).
#pragma once

#include <functional>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"

namespace platform::ui {
class ModalLayer;
}

namespace spectrail {

class OrientationWatch : public platform::Behaviour {
public:
    // What the screen was built for.
    bool builtPortrait = false;
    // While it blocks (a dialog is open), the screen stays as it is.
    platform::Ref<platform::ui::ModalLayer> modal;
    // Called once when the window's shape no longer matches.
    std::function<void()> relayout;

    // Upright: the window is taller than it is wide.
    static bool Portrait(platform::Engine& engine);

    void Update() override;

private:
    bool asked_ = false;
};

}  // namespace spectrail
