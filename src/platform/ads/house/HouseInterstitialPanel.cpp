/*
 * Update polls the input and runs onClose, when set, on a key press.
 */
#include "platform/ads/house/HouseInterstitialPanel.h"

#include "platform/engine/Engine.h"

namespace platform::ads {

void HouseInterstitialPanel::Update() {
    if (onClose && GetEngine().GetInput().AnyKeyDown()) onClose();
}

}  // namespace platform::ads
