// AdsBackend: the ads layer's entry: start it, then make banners and interstitials for ad
// unit identifiers. Open picks the backend the options name (house ads of the app's own, or
// none at all) and never fails. Depends on the engine (objects, frame hooks) only.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/ads/AdPlacement.h"
#include "platform/ads/AdsOptions.h"
#include "platform/ads/BannerView.h"
#include "platform/ads/InterstitialAd.h"
#include "platform/engine/Ref.h"

namespace platform {
class Engine;
}

namespace platform::ads {

class AdsBackend {
public:
    virtual ~AdsBackend() = default;

    // `onComplete` runs on the main thread once the backend is ready.
    virtual void Initialize(std::function<void()> onComplete) = 0;
    virtual std::unique_ptr<BannerView> CreateBanner(const std::string& unitId, AdSize size, AdPosition position) = 0;
    virtual std::unique_ptr<InterstitialAd> CreateInterstitial(const std::string& unitId) = 0;
    // The unit identifiers asked for so far, newest last: what a network would be asked for.
    const std::vector<std::string>& RequestedUnits() const { return requested_; }

    static std::unique_ptr<AdsBackend> Open(Engine& engine, const AdsOptions& options);

    const LifeToken& Life() const { return life_; }

protected:
    void NoteRequest(const std::string& unitId) { requested_.push_back(unitId); }

private:
    std::vector<std::string> requested_;
    LifeToken life_;
};

}  // namespace platform::ads
