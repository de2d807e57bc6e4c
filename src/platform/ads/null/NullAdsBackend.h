// NullAdsBackend: ads turned off. Every load fails a frame later with one plain message, no
// banner takes screen space and no interstitial ever shows, so the app runs the same as
// with ads. Depends on the engine's frame hooks only.
#pragma once

#include "platform/ads/AdDispatcher.h"
#include "platform/ads/AdsBackend.h"

namespace platform::ads {

class NullAdsBackend : public AdsBackend {
public:
    static constexpr const char* kMessage = "ads are turned off";

    explicit NullAdsBackend(Engine& engine);

    void Initialize(std::function<void()> onComplete) override;
    std::unique_ptr<BannerView> CreateBanner(const std::string& unitId, AdSize size, AdPosition position) override;
    std::unique_ptr<InterstitialAd> CreateInterstitial(const std::string& unitId) override;

private:
    AdDispatcher dispatcher_;
};

}  // namespace platform::ads
