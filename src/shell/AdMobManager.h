// AdMobManager: the one owner of advertising. It starts the ads layer, keeps one interstitial
// loaded for the next result screen and shows a banner at the bottom while the song list is
// up. Its handlers write the log lines; the closed interstitial's handler loads the next one.
// Depends on platform/ads (served by house ads or none) and the engine's random source.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/ads/AdsBackend.h"
#include "platform/ads/AdsOptions.h"
#include "platform/ads/BannerView.h"
#include "platform/ads/InterstitialAd.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/SingletonSlot.h"

namespace spectrail {

class AdMobManager : public platform::Behaviour {
public:
    // The publisher's own units; the scene fills them in from the settings, if there are any.
    std::string bannerID;
    std::string regularAdID;
    // The units the ad network publishes for testing a banner and an interstitial.
    std::string testBannerID = "ca-app-pub-3940256099942544/6300978111";
    std::string testRegularAdID = "ca-app-pub-3940256099942544/1033173712";
    std::unique_ptr<platform::ads::BannerView> bannerView;
    std::unique_ptr<platform::ads::InterstitialAd> ad;
    bool isTestAd = false;
    // Which backend serves the ads and what house ads show; set in the scene.
    platform::ads::AdsOptions adsOptions;

    static AdMobManager* Instance() { return _i.Get(); }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void ShowBanner(bool show);
    // True when the draw (0..99 from the engine's random source) is at most `chance`.
    bool ShowAd(float chance);

    // Canvas points at the bottom of the window that the banner keeps while it shows.
    float BannerHeight() const;
    platform::ads::AdsBackend* Backend() const { return backend_.get(); }

private:
    void Banner();
    void Ad();
    bool IsInstance() const { return Instance() == this; }

    void HandleBannerOpening();
    void HandleBannerLoaded();
    void HandleBannerFailedToLoad(const std::string& message);
    void HandleBannerClosed();
    void HandleBannerPaid(int64_t valueMicros);
    void HandleAdOpening();
    void HandleAdLoaded();
    void HandleAdFailedToLoad(const std::string& message);
    void HandleAdClosed();
    void HandleAdPaid(int64_t valueMicros);

    std::unique_ptr<platform::ads::AdsBackend> backend_;
    static platform::SingletonSlot<AdMobManager> _i;
};

}  // namespace spectrail
