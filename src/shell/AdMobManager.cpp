/*
 * Runs the life of the ads from one surviving object. Awake claims the single slot, and Start
 * picks the ad units, opens the backend and requests the first interstitial. ShowAd shows that
 * interstitial if it has loaded, and its closing event discards it and requests another, so the
 * cycle feeds itself. Banners are instead built on demand by ShowBanner. Both kinds of ad come
 * from the backend, so nothing can be created before Start has opened it.
 */
#include "shell/AdMobManager.h"

#include "platform/ads/AdPlacement.h"
#include "platform/ads/AdRequest.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Object.h"

namespace spectrail {

using platform::Log;
using platform::ads::AdPosition;
using platform::ads::AdRequest;
using platform::ads::AdSize;

platform::SingletonSlot<AdMobManager> AdMobManager::_i;

void AdMobManager::Awake() {
    // A later scene's copy gives way: the first keeps its banner and its loaded interstitial.
    if (!_i.Claim(*this)) return;
    // Only the copy that won the slot gets here, so a losing copy is not kept across scene loads.
    GetEngine().DontDestroyOnLoad(GetObject());
}

void AdMobManager::Start() {
    // A losing copy must not open a second backend. Its backend_ stays null, which also turns Ad
    // and Banner into no-ops for it.
    if (!IsInstance()) return;
    // The swap has to come before Ad below, which reads regularAdID as it creates the
    // interstitial; bannerID is read later, on each call of Banner.
    if (isTestAd) {
        bannerID = testBannerID;
        regularAdID = testRegularAdID;
    }
    backend_ = platform::ads::AdsBackend::Open(GetEngine(), adsOptions);
    backend_->Initialize([] {});
    // Not waiting for the start-up: the first result screen should find an ad ready.
    Ad();
}

void AdMobManager::OnDestroy() {
    // The ads go before the backend that created them. Their handlers capture a bare this, so they
    // must not outlive the manager.
    if (bannerView) bannerView->Destroy();
    if (ad) ad->Destroy();
    bannerView.reset();
    ad.reset();
    backend_.reset();
}

void AdMobManager::Ad() {
    if (!backend_) return;
    ad = backend_->CreateInterstitial(regularAdID);
    ad->LoadAd(AdRequest::Builder().Build());
    ad->OnAdOpening.Add([this] { HandleAdOpening(); });
    ad->OnAdLoaded.Add([this] { HandleAdLoaded(); });
    ad->OnAdFailedToLoad.Add([this](const std::string& m) { HandleAdFailedToLoad(m); });
    ad->OnAdClosed.Add([this] { HandleAdClosed(); });
    ad->OnPaidEvent.Add([this](int64_t v) { HandleAdPaid(v); });
}

void AdMobManager::Banner() {
    if (!backend_) return;
    // Each call builds a new banner, so the earlier one is taken down first.
    if (bannerView) bannerView->Destroy();
    bannerView = backend_->CreateBanner(bannerID, AdSize::Banner, AdPosition::Bottom);
    bannerView->LoadAd(AdRequest::Builder().Build());
    bannerView->OnAdOpening.Add([this] { HandleBannerOpening(); });
    bannerView->OnAdLoaded.Add([this] { HandleBannerLoaded(); });
    bannerView->OnAdFailedToLoad.Add([this](const std::string& m) { HandleBannerFailedToLoad(m); });
    bannerView->OnAdClosed.Add([this] { HandleBannerClosed(); });
    bannerView->OnPaidEvent.Add([this](int64_t v) { HandleBannerPaid(v); });
}

void AdMobManager::ShowBanner(bool show) {
    if (show) {
        Banner();
        // Still null when there is no backend, because Banner then returns without creating one.
        if (bannerView) bannerView->Show();
    } else if (bannerView) {
        bannerView->Hide();
    }
}

bool AdMobManager::ShowAd(float chance) {
    const int r = GetEngine().GetRandom().Range(0, 100);
    // With a chance of 30, a draw of 30 passes and 31 does not.
    if (static_cast<float>(r) > chance) return false;
    // The result reports the draw, not the display: an ad that has not loaded is passed over and
    // the caller still gets true.
    if (ad && ad->IsLoaded()) ad->Show();
    return true;
}

float AdMobManager::BannerHeight() const { return bannerView ? bannerView->HeightPoints() : 0.0f; }

void AdMobManager::HandleBannerOpening() { Log::Write("Banner Opening!"); }
void AdMobManager::HandleBannerLoaded() { Log::Write("Banner Loaded!"); }
void AdMobManager::HandleBannerFailedToLoad(const std::string& message) { Log::Write("Banner Failed: " + message); }
void AdMobManager::HandleBannerClosed() { Log::Write("Banner Closed!"); }
void AdMobManager::HandleBannerPaid(int64_t) { Log::Write("Banner Paid!"); }

void AdMobManager::HandleAdOpening() { Log::Write("Ad Opening!"); }
void AdMobManager::HandleAdLoaded() { Log::Write("Ad Loaded!"); }
void AdMobManager::HandleAdFailedToLoad(const std::string& message) { Log::Write("Ad Failed: " + message); }
void AdMobManager::HandleAdPaid(int64_t) { Log::Write("Ad Paid!"); }

void AdMobManager::HandleAdClosed() {
    Log::Write("Ad Closed!");
    // The next game over gets a fresh one. Destroying the ad inside its own event is safe: the
    // event runs from a copy of its handlers, and nothing of the old ad is touched afterwards.
    if (ad) ad->Destroy();
    // Cleared before Ad, which assigns the replacement to the same member.
    ad.reset();
    Ad();
}

}  // namespace spectrail
