/*
 * Chooses the ads implementation by kind: Null gets the null backend, any other value the house
 * ads with their own options.
 */
#include "platform/ads/AdsBackend.h"

#include "platform/ads/house/HouseAdsBackend.h"
#include "platform/ads/null/NullAdsBackend.h"

namespace platform::ads {

std::unique_ptr<AdsBackend> AdsBackend::Open(Engine& engine, const AdsOptions& options) {
    if (options.kind == AdsBackendKind::Null) return std::make_unique<NullAdsBackend>(engine);
    return std::make_unique<HouseAdsBackend>(engine, options.house);
}

}  // namespace platform::ads
