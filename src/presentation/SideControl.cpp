#include "presentation/SideControl.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"
#include "platform/ui/CanvasLayout.h"
#include "platform/ui/Image.h"

namespace spectrail {

// Positions are shares of the screen but sizes are points, so a half screen in points depends
// on the screen's shape: measured again every frame, as a window may be resized at any time.
void SideControl::Fit() {
    const platform::ui::CanvasLayout layout(GetEngine().GetInput().ScreenSize());
    const float perPoint = layout.PixelsPerPoint();
    if (!(perPoint > 0.0f)) return;
    const glm::vec2 screen = layout.Screen();
    GetTransform().localPosition = {right ? 0.75f : 0.25f, 0.5f * (1.0f + top), 0.0f};
    if (auto* image = GetObject().GetComponent<platform::ui::Image>()) {
        image->SetSize({0.5f * screen.x / perPoint, (1.0f - top) * screen.y / perPoint});
    }
}

}  // namespace spectrail
