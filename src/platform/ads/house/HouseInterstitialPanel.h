// HouseInterstitialPanel: the behaviour on a shown interstitial that closes it when any key
// (Escape, the phone's back key, any of a pad's buttons) goes down, as its Close button does.
#pragma once

#include <functional>

#include "platform/engine/Behaviour.h"

namespace platform::ads {

class HouseInterstitialPanel : public Behaviour {
public:
    std::function<void()> onClose;
    void Update() override;
};

}  // namespace platform::ads
