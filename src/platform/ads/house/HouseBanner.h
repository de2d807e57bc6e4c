// HouseBanner: a strip across the bottom (or top) of the window with one of the app's
// messages; a click on it opens the app's page. It keeps its strip of the screen from Show
// to Hide, so a screen can lay its controls out above it. Depends on HouseAdsBackend.
#pragma once

#include <string>

#include "platform/ads/AdPlacement.h"
#include "platform/ads/BannerView.h"
#include "platform/engine/Ref.h"

namespace platform {
class Object;
}
namespace platform::ui {
class Text;
}

namespace platform::ads {

class HouseAdsBackend;

class HouseBanner : public BannerView {
public:
    // Sort order of the banner's canvas: above a scene's interface, below an interstitial.
    static constexpr int kSortOrder = 900;

    HouseBanner(HouseAdsBackend& backend, AdSize size, AdPosition position);
    ~HouseBanner() override;

    void LoadAd(const AdRequest& request) override;
    void Show() override;
    void Hide() override;
    void Destroy() override;
    bool Showing() const override;
    float HeightPoints() const override;

    // What the player sees and presses.
    const std::string& Message() const { return message_; }
    Object* Root() const { return root_.Get(); }
    void Click();

private:
    void Build();
    void Refresh();

    Ref<HouseAdsBackend> backend_;
    AdSize size_;
    AdPosition position_;
    Ref<Object> root_;
    Ref<ui::Text> label_;
    std::string message_;
    bool loaded_ = false;
    bool wanted_ = false;
    bool destroyed_ = false;
    LifeToken life_;
};

}  // namespace platform::ads
