// Image: the one rule that needs code, the fill amount kept within 0..1.
// Everything else is data the renderer reads as it stands.
// Depends on the engine's log only.
#include "platform/ui/Image.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Log.h"

namespace platform::ui {

void Image::SetFillAmount(float amount) {
    if (std::isnan(amount)) {
        Log::Write("Image fill amount NaN ignored");
        return;
    }
    fillAmount_ = std::clamp(amount, 0.0f, 1.0f);
}

}  // namespace platform::ui
