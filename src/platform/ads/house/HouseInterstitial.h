// HouseInterstitial: a full-window panel with the app's news of the moment, one of its messages,
// a button to the app's page and a visible Close button; a tap anywhere else, any key or a pad's
// button closes it too. It shows once per load, over everything else, and keeps the buttons
// beneath it out of reach while it shows. Depends on HouseAdsBackend, HouseInterstitialPanel
// and ui::ModalLayer.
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
    const std::string& Headline() const { return headline_; }
    Object* Root() const { return root_.Get(); }
    void Close();

private:
    void Build();

    Ref<HouseAdsBackend> backend_;
    Ref<Object> root_;
    std::string message_;
    std::string headline_;
    std::size_t messageNumber_ = 0;
    bool loaded_ = false;
    bool shown_ = false;
    bool showing_ = false;
    bool destroyed_ = false;
    LifeToken life_;
};

}  // namespace platform::ads
