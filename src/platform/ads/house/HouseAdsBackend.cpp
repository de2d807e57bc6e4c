/*
 * Makes the house banners and interstitials and hands them their content. Both kinds draw on one
 * message counter through NextMessage, so a banner's load moves the turn on for the next
 * interstitial too, and both send their clicks on the link to OpenLink.
 */
#include "platform/ads/house/HouseAdsBackend.h"

#include <utility>

#include "platform/ads/house/HouseBanner.h"
#include "platform/ads/house/HouseInterstitial.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/url/UrlOpener.h"

namespace platform::ads {

HouseAdsBackend::HouseAdsBackend(Engine& engine, HouseAdContent content)
    : engine_(engine), dispatcher_(engine), content_(std::move(content)), nextMessage_(content_.firstMessage) {}

void HouseAdsBackend::Initialize(std::function<void()> onComplete) {
    if (onComplete) dispatcher_.Post(Life(), std::move(onComplete));
}

std::unique_ptr<BannerView> HouseAdsBackend::CreateBanner(const std::string& unitId, AdSize size, AdPosition position) {
    NoteRequest(unitId);
    return std::make_unique<HouseBanner>(*this, size, position);
}

std::unique_ptr<InterstitialAd> HouseAdsBackend::CreateInterstitial(const std::string& unitId) {
    NoteRequest(unitId);
    return std::make_unique<HouseInterstitial>(*this);
}

std::string HouseAdsBackend::NextMessage(std::size_t* number) {
    if (number) *number = nextMessage_;
    if (content_.messages.empty()) return {};
    // Asked at each showing: a player who turns touch play on or off reads the tips for it next.
    const bool touch =
        content_.touchPlay && content_.touchMessages.size() == content_.messages.size() && content_.touchPlay();
    const std::vector<std::string>& turn = touch ? content_.touchMessages : content_.messages;
    // The counter itself never goes back to the list's start, only the index wraps: with five
    // messages, number 7 reads entry 2 and leaves 8 for the next caller.
    return turn[nextMessage_++ % turn.size()];
}

void HouseAdsBackend::OpenLink() {
    if (content_.linkUrl.empty()) return;
    auto* opener = engine_.GetServices().Get<url::UrlOpener>();
    // The log line needs a reason even when no opener is registered and OpenUrl never runs.
    std::string error = "no URL opener in this run";
    if (opener && opener->OpenUrl(content_.linkUrl, error)) return;
    Log::Write("Could not open " + content_.linkUrl + ": " + error);
}

}  // namespace platform::ads
