/*
 * Carries one interstitial through load, show and close, with flags that gate each step. LoadAd
 * posts a callback that takes the message, Show builds the panel's objects at once, and Close or
 * Destroy takes them down. Events are raised from callbacks posted to the backend's dispatcher,
 * not from inside Show or Close. The Close button, the backdrop and a key press all end in Close,
 * which posts OnAdClosed; Destroy raises no event.
 */
#include "platform/ads/house/HouseInterstitial.h"

#include <algorithm>

#include "platform/ads/house/HouseAdLook.h"
#include "platform/ads/house/HouseAdsBackend.h"
#include "platform/ads/house/HouseInterstitialPanel.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasLayout.h"
#include "platform/ui/ModalLayer.h"
#include "platform/ui/Text.h"

namespace platform::ads {

namespace {

// A house impression earns nothing; the paid event still reports it.
constexpr int64_t kHouseEarnings = 0;

}  // namespace

HouseInterstitial::HouseInterstitial(HouseAdsBackend& backend) : backend_(&backend) {}

HouseInterstitial::~HouseInterstitial() { Destroy(); }

void HouseInterstitial::LoadAd(const AdRequest&) {
    if (destroyed_ || !backend_) return;
    backend_->Dispatcher().Post(life_, [this] {
        HouseAdsBackend* backend = backend_.Get();
        // Destroy may have run between the post and this call, so the state is looked at again
        // before a message is taken from the turn.
        if (destroyed_ || !backend) return;
        message_ = backend->NextMessage(&messageNumber_);
        loaded_ = true;
        OnAdLoaded.Raise();
    });
}

// Show sets shown_ and nothing clears it, so this turns false for good at the first showing.
bool HouseInterstitial::IsLoaded() const { return loaded_ && !shown_ && !destroyed_; }

void HouseInterstitial::Show() {
    if (!IsLoaded() || !backend_) return;
    shown_ = true;
    showing_ = true;
    const HouseAdContent& content = backend_->Content();
    // Fetched before Build, which places the message lower when there is a headline.
    headline_ = content.headline ? content.headline() : std::string();
    Build();
    // After message number 7 the app is told 8; the number is not wrapped to the list's length.
    if (content.onMessageSeen) content.onMessageSeen(messageNumber_ + 1);
    backend_->Dispatcher().Post(life_, [this] {
        OnAdOpening.Raise();
        OnPaidEvent.Raise(kHouseEarnings);
    });
}

void HouseInterstitial::Close() {
    // A key press and a click may both ask to close; the second finds showing_ false, so
    // OnAdClosed is posted once per showing.
    if (!showing_) return;
    showing_ = false;
    if (Object* root = root_.Get()) root->GetEngine().Destroy(*root);
    root_.Reset();
    if (backend_) backend_->Dispatcher().Post(life_, [this] { OnAdClosed.Raise(); });
}

void HouseInterstitial::Destroy() {
    if (destroyed_) return;
    destroyed_ = true;
    showing_ = false;
    if (Object* root = root_.Get()) root->GetEngine().Destroy(*root);
    root_.Reset();
}

void HouseInterstitial::Build() {
    const HouseAdContent& content = backend_->Content();
    // The window in points: the message wraps inside it, and Close keeps clear of its right edge
    // on an upright window as on a wide one (128 points in, a tenth of a wide window).
    const ui::CanvasLayout layout(backend_->GetEngine().GetInput().ScreenSize());
    const glm::vec2 points = layout.Screen() / layout.PixelsPerPoint();
    Object& root = HouseAdLook::Canvas(backend_->GetEngine(), "HouseInterstitial", kSortOrder);
    root.AddComponent<HouseInterstitialPanel>().onClose = [this] { Close(); };
    // The whole window is the way out, but for the link under it.
    HouseAdLook::Panel(root, "Backdrop", {0.5f, 0.5f}, {4000.0f, 4000.0f}, HouseAdLook::kBackdrop)
        .AddComponent<ui::Button>()
        .AddListener([this] { Close(); });
    HouseAdLook::Panel(root, "Rule", {0.5f, 0.36f}, {420.0f, 3.0f}, HouseAdLook::kAccent);
    HouseAdLook::Label(root, "Title", {0.5f, 0.28f}, content.title, 44.0f, HouseAdLook::kAccent);
    // An upright window 720 points wide wraps at 640, one 1280 points wide at the 1100 cap.
    const float wrap = std::min(points.x - 80.0f, 1100.0f);
    if (!headline_.empty()) {
        Object& headline = HouseAdLook::Label(root, "Headline", {0.5f, 0.43f}, headline_, 30.0f, HouseAdLook::kInk);
        if (auto* text = headline.GetComponent<ui::Text>()) text->SetWrapWidth(wrap);
    }
    Object& message = HouseAdLook::Label(root, "Message", {0.5f, headline_.empty() ? 0.48f : 0.53f}, message_, 30.0f,
                                         HouseAdLook::kInk);
    if (auto* text = message.GetComponent<ui::Text>()) text->SetWrapWidth(wrap);
    if (!content.linkUrl.empty()) {
        HouseAdLook::Button(root, "LinkButton", {0.5f, 0.66f}, {360.0f, 64.0f}, HouseAdLook::kStrip, content.linkText,
                            [this] {
                                if (backend_) backend_->OpenLink();
                            });
    }
    // The horizontal share comes to 0.9 in a window 1280 points wide and to about 0.82 in one 720
    // wide.
    HouseAdLook::Button(root, "CloseButton", {1.0f - 128.0f / points.x, 0.09f}, {150.0f, 56.0f}, HouseAdLook::kAccent,
                        content.closeText, [this] { Close(); });
    root_ = &root;
    // Over a result screen: its buttons wait until the ad has gone, from this frame on.
    auto& modal = root.AddComponent<ui::ModalLayer>();
    modal.panels = {&root};
    modal.Apply();
}

}  // namespace platform::ads
