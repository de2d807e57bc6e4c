// OrientationWatch: compares the window's shape with the one the screen was built for, once a
// frame, and asks for the new layout once.
#include "shell/OrientationWatch.h"

#include "platform/engine/Engine.h"
#include "platform/ui/ModalLayer.h"

namespace spectrail {

bool OrientationWatch::Portrait(platform::Engine& engine) {
    const glm::vec2 screen = engine.GetInput().ScreenSize();
    return screen.y > screen.x;
}

void OrientationWatch::Update() {
    if (asked_ || Portrait(GetEngine()) == builtPortrait || !relayout) return;
    if (const platform::ui::ModalLayer* layer = modal.Get(); layer && layer->Blocking()) return;
    asked_ = true;
    relayout();
}

}  // namespace spectrail
