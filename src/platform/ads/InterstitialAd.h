// InterstitialAd: a full-screen ad that is loaded ahead and shown at a natural break. It
// covers the screen until the player closes it. Its events report back a frame later.
// Backends (house, null) implement it; nothing here draws.
#pragma once

#include "platform/ads/AdEvents.h"
#include "platform/ads/AdRequest.h"

namespace platform::ads {

class InterstitialAd : public AdEvents {
public:
    virtual ~InterstitialAd() = default;
    virtual void LoadAd(const AdRequest& request) = 0;
    virtual bool IsLoaded() const = 0;
    virtual void Show() = 0;
    virtual void Destroy() = 0;
    // Covering the screen now.
    virtual bool Showing() const = 0;
};

}  // namespace platform::ads
