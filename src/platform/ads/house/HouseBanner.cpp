#include "platform/ads/house/HouseBanner.h"

#include "platform/ads/house/HouseAdLook.h"
#include "platform/ads/house/HouseAdsBackend.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"
#include "platform/ui/CanvasLayout.h"
#include "platform/ui/Relayout.h"
#include "platform/ui/Text.h"

namespace platform::ads {

namespace {

// Wide enough to span any window: the strip is a band, its message sits in the middle.
constexpr float kStripWidth = 4000.0f;

// The strip on its edge of a window of this size, its words inside the width.
void PlaceStrip(Object& strip, glm::vec2 screenPixels, glm::vec2 size, AdPosition position, bool clearEnds) {
    // The window in points: 720 high on a wide screen, taller on an upright one, where the strip
    // must still sit on the edge and its message stay inside the window's width.
    const ui::CanvasLayout layout(screenPixels);
    const glm::vec2 points = layout.Screen() / layout.PixelsPerPoint();
    const float half = size.y * 0.5f / points.y;
    strip.GetTransform().localPosition = {0.5f, position == AdPosition::Bottom ? 1.0f - half : half, 0.0f};
    const float edge = position == AdPosition::Bottom ? -size.y * 0.5f : size.y * 0.5f;
    for (Transform* child : strip.GetTransform().Children()) {
        if (child->GetObject().Name() == "BannerEdge") child->localPosition = {0.0f, edge / points.y, 0.0f};
    }
    // Where the host keeps a button of its own in the strip's corner, the words stay clear of a
    // square at each end, so they stay centred.
    const float ends = clearEnds ? 2.0f * size.y : 0.0f;
    if (ui::Text* label = strip.GetComponentInChildren<ui::Text>()) label->SetFitWidth(points.x - 24.0f - ends);
}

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
    Object& root = HouseAdLook::Canvas(backend_->GetEngine(), "HouseBanner", kSortOrder);
    Object& strip = HouseAdLook::Button(root, "BannerStrip", {0.5f, 0.0f}, {kStripWidth, size.y}, HouseAdLook::kStrip,
                                        message_, [this] { Click(); });
    // A thin accent line on the strip's inner edge sets it apart from the screen above.
    HouseAdLook::Panel(strip, "BannerEdge", {0.0f, 0.0f}, {kStripWidth, 2.0f}, HouseAdLook::kAccent);
    label_ = strip.GetComponentInChildren<ui::Text>();
    const bool clearEnds = backend_->Content().clearStripEnds;
    PlaceStrip(strip, backend_->GetEngine().GetInput().ScreenSize(), size, position_, clearEnds);
    // The strip stays on its edge and its words inside the width when the window turns (the
    // banner itself may be gone by then: the strip needs only itself).
    Ref<Object> stripRef = &strip;
    const AdPosition position = position_;
    root.AddComponent<ui::Relayout>().arrange = [stripRef, size, position, clearEnds](glm::vec2 screen) {
        if (stripRef) PlaceStrip(*stripRef.Get(), screen, size, position, clearEnds);
    };
    root_ = &root;
}

void HouseBanner::Refresh() {
    if (Object* root = root_.Get()) root->SetActive(loaded_ && Showing());
}

}  // namespace platform::ads
