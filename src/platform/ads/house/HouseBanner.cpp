#include "platform/ads/house/HouseBanner.h"

#include "platform/ads/house/HouseAdLook.h"
#include "platform/ads/house/HouseAdsBackend.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"
#include "platform/ui/CanvasLayout.h"
#include "platform/ui/Text.h"

namespace platform::ads {

namespace {

// Wide enough to span any window: the strip is a band, its message sits in the middle.
constexpr float kStripWidth = 4000.0f;

}  // namespace

HouseBanner::HouseBanner(HouseAdsBackend& backend, AdSize size, AdPosition position)
    : backend_(&backend), size_(size), position_(position) {}

HouseBanner::~HouseBanner() { Destroy(); }

void HouseBanner::LoadAd(const AdRequest&) {
    if (destroyed_ || !backend_) return;
    backend_->Dispatcher().Post(life_, [this] {
        HouseAdsBackend* backend = backend_.Get();
        if (destroyed_ || !backend) return;
        message_ = backend->NextMessage();
        loaded_ = true;
        Build();
        Refresh();
        OnAdLoaded.Raise();
    });
}

void HouseBanner::Show() {
    if (destroyed_) return;
    wanted_ = true;
    Refresh();
}

void HouseBanner::Hide() {
    wanted_ = false;
    Refresh();
}

void HouseBanner::Destroy() {
    if (destroyed_) return;
    destroyed_ = true;
    wanted_ = false;
    if (Object* root = root_.Get()) root->GetEngine().Destroy(*root);
    root_.Reset();
}

bool HouseBanner::Showing() const { return wanted_ && !destroyed_; }

float HouseBanner::HeightPoints() const { return Showing() ? SizeInPoints(size_).y : 0.0f; }

void HouseBanner::Click() {
    if (!Showing() || !loaded_ || !backend_) return;
    // The player leaves for the page and comes back: opening, then closed.
    backend_->Dispatcher().Post(life_, [this] { OnAdOpening.Raise(); });
    backend_->OpenLink();
    backend_->Dispatcher().Post(life_, [this] { OnAdClosed.Raise(); });
}

void HouseBanner::Build() {
    // A later load on the same view shows the next message on the same strip.
    if (root_) {
        if (ui::Text* label = label_.Get()) label->SetText(message_);
        return;
    }
    const glm::vec2 size = SizeInPoints(size_);
    // The window in points: 720 high on a wide screen, taller on an upright one, where the strip
    // must still sit on the edge and its message stay inside the window's width.
    const ui::CanvasLayout layout(backend_->GetEngine().GetInput().ScreenSize());
    const glm::vec2 points = layout.Screen() / layout.PixelsPerPoint();
    const float half = size.y * 0.5f / points.y;
    const float y = position_ == AdPosition::Bottom ? 1.0f - half : half;
    Object& root = HouseAdLook::Canvas(backend_->GetEngine(), "HouseBanner", kSortOrder);
    Object& strip = HouseAdLook::Button(root, "BannerStrip", {0.5f, y}, {kStripWidth, size.y}, HouseAdLook::kStrip,
                                        message_, [this] { Click(); });
    // A thin accent line on the strip's inner edge sets it apart from the screen above.
    const float edge = position_ == AdPosition::Bottom ? -size.y * 0.5f : size.y * 0.5f;
    HouseAdLook::Panel(strip, "BannerEdge", {0.0f, edge / points.y}, {kStripWidth, 2.0f}, HouseAdLook::kAccent);
    label_ = strip.GetComponentInChildren<ui::Text>();
    // Where the host keeps a button of its own in the strip's corner, the words stay clear of a
    // square at each end, so they stay centred.
    const float ends = backend_->Content().clearStripEnds ? 2.0f * size.y : 0.0f;
    if (ui::Text* label = label_.Get()) label->SetFitWidth(points.x - 24.0f - ends);
    root_ = &root;
}

void HouseBanner::Refresh() {
    if (Object* root = root_.Get()) root->SetActive(loaded_ && Showing());
}

}  // namespace platform::ads
