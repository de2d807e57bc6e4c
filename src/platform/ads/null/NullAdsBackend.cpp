/*
 * Provides ad views that never show. Creating one records the unit identifier and gives the view
 * the backend's dispatcher, which LoadAd uses to post OnAdFailedToLoad with the shared kMessage.
 * Show, Hide and Destroy do nothing, so callers can run their usual sequence unchanged.
 */
#include "platform/ads/null/NullAdsBackend.h"

#include <utility>

namespace platform::ads {

namespace {

// Both ad kinds behave alike here: a load fails, nothing shows.
class NullBanner : public BannerView {
public:
    explicit NullBanner(AdDispatcher& dispatcher) : dispatcher_(dispatcher) {}
    void LoadAd(const AdRequest&) override {
        dispatcher_.Post(life_, [this] { OnAdFailedToLoad.Raise(NullAdsBackend::kMessage); });
    }
    void Show() override {}
    void Hide() override {}
    void Destroy() override {}
    bool Showing() const override { return false; }
    // Zero height lets a screen that lays out around the banner use the whole window.
    float HeightPoints() const override { return 0.0f; }

private:
    // Refers to the backend's own dispatcher, so the backend must still exist whenever LoadAd is
    // called.
    AdDispatcher& dispatcher_;
    LifeToken life_;
};

class NullInterstitial : public InterstitialAd {
public:
    explicit NullInterstitial(AdDispatcher& dispatcher) : dispatcher_(dispatcher) {}
    void LoadAd(const AdRequest&) override {
        dispatcher_.Post(life_, [this] { OnAdFailedToLoad.Raise(NullAdsBackend::kMessage); });
    }
    bool IsLoaded() const override { return false; }
    void Show() override {}
    void Destroy() override {}
    bool Showing() const override { return false; }

private:
    AdDispatcher& dispatcher_;
    LifeToken life_;
};

}  // namespace

NullAdsBackend::NullAdsBackend(Engine& engine) : dispatcher_(engine) {}

void NullAdsBackend::Initialize(std::function<void()> onComplete) {
    // An empty callback isn't posted, as there would be nothing to call.
    if (onComplete) dispatcher_.Post(Life(), std::move(onComplete));
}

std::unique_ptr<BannerView> NullAdsBackend::CreateBanner(const std::string& unitId, AdSize, AdPosition) {
    NoteRequest(unitId);
    return std::make_unique<NullBanner>(dispatcher_);
}

std::unique_ptr<InterstitialAd> NullAdsBackend::CreateInterstitial(const std::string& unitId) {
    NoteRequest(unitId);
    return std::make_unique<NullInterstitial>(dispatcher_);
}

}  // namespace platform::ads
