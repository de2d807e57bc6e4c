// HouseInterstitial: a full-window panel with one of the app's messages, a button to the
// app's page and a visible Close button; Escape closes it too. It shows once per load, over
// everything else. Depends on HouseAdsBackend and HouseInterstitialPanel.
#pragma once

#include <string>

#include "platform/ads/InterstitialAd.h"
#include "platform/engine/Ref.h"

namespace platform {
class Object;
}

namespace platform::ads {

class HouseAdsBackend;

class HouseInterstitial : public InterstitialAd {
public:
    // Above every scene canvas and the banner.
    static constexpr int kSortOrder = 1000;

    explicit HouseInterstitial(HouseAdsBackend& backend);
    ~HouseInterstitial() override;

    void LoadAd(const AdRequest& request) override;
    bool IsLoaded() const override;
    void Show() override;
    void Destroy() override;
    bool Showing() const override { return showing_; }

    // What the player sees and presses.
    const std::string& Message() const { return message_; }
    Object* Root() const { return root_.Get(); }
    void Close();

private:
    void Build();

    Ref<HouseAdsBackend> backend_;
    Ref<Object> root_;
    std::string message_;
    bool loaded_ = false;
    bool shown_ = false;
    bool showing_ = false;
    bool destroyed_ = false;
    LifeToken life_;
};

}  // namespace platform::ads
