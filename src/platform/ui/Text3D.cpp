// Text3D: the one rule that needs code, a positive scale from points to world units.
// Placement and facing come from the object's transform; the renderer does the rest.
// Depends on the engine's log only.
#include "platform/ui/Text3D.h"

#include <cmath>
#include <string>

#include "platform/engine/Log.h"

namespace platform::ui {

void Text3D::SetWorldUnitsPerPoint(float units) {
    if (!std::isfinite(units) || units <= 0.0f) {
        Log::Write("Text scale " + std::to_string(units) + " is not a size; keeping " +
                   std::to_string(worldUnitsPerPoint_));
        return;
    }
    worldUnitsPerPoint_ = units;
}

}  // namespace platform::ui
