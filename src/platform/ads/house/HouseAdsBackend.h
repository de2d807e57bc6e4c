// HouseAdsBackend: ads of the app's own. Banners and interstitials show the app's messages
// in turn and link to its own page; nothing is fetched and no network is touched. Loads
// complete a frame later, as a network's would. Depends on the engine, the ui components
// and the URL opener service.
#pragma once

#include <cstddef>
#include <string>

#include "platform/ads/AdDispatcher.h"
#include "platform/ads/AdsBackend.h"

namespace platform::ads {

class HouseAdsBackend : public AdsBackend {
public:
    HouseAdsBackend(Engine& engine, HouseAdContent content);

    void Initialize(std::function<void()> onComplete) override;
    std::unique_ptr<BannerView> CreateBanner(const std::string& unitId, AdSize size, AdPosition position) override;
    std::unique_ptr<InterstitialAd> CreateInterstitial(const std::string& unitId) override;

    Engine& GetEngine() { return engine_; }
    AdDispatcher& Dispatcher() { return dispatcher_; }
    const HouseAdContent& Content() const { return content_; }
    // The next message in turn, and its number in the turn (counting on from firstMessage);
    // an empty list gives an empty message.
    std::string NextMessage(std::size_t* number = nullptr);
    // Opens the app's page through the URL opener service; one log line when that fails.
    void OpenLink();

private:
    Engine& engine_;
    AdDispatcher dispatcher_;
    HouseAdContent content_;
    std::size_t nextMessage_ = 0;
};

}  // namespace platform::ads
