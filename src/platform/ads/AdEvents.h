// AdEvents: the five events that banners and interstitials share, in the order a handler
// set subscribes to them. Failed to load carries the network's message; paid carries what
// the impression earned, in millionths of the currency unit (house ads earn nothing).
#pragma once

#include <cstdint>
#include <string>

#include "platform/ads/AdEvent.h"

namespace platform::ads {

struct AdEvents {
    AdEvent<> OnAdOpening;
    AdEvent<> OnAdLoaded;
    AdEvent<const std::string&> OnAdFailedToLoad;
    AdEvent<> OnAdClosed;
    AdEvent<int64_t> OnPaidEvent;
};

}  // namespace platform::ads
