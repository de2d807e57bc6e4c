// BannerView: a banner ad on a strip of the screen. Load asks for an ad; Show and Hide put
// it on screen and take it off; Destroy removes it for good. Its events report back a frame
// later. Backends (house, null) implement it; nothing here draws.
#pragma once

#include "platform/ads/AdEvents.h"
#include "platform/ads/AdRequest.h"

namespace platform::ads {

class BannerView : public AdEvents {
public:
    virtual ~BannerView() = default;
    virtual void LoadAd(const AdRequest& request) = 0;
    virtual void Show() = 0;
    virtual void Hide() = 0;
    virtual void Destroy() = 0;
    // On screen now: shown and not hidden or destroyed since.
    virtual bool Showing() const = 0;
    // Height of the screen strip it keeps while showing, in canvas points, so that a screen
    // can keep its own controls clear of it.
    virtual float HeightPoints() const = 0;
};

}  // namespace platform::ads
