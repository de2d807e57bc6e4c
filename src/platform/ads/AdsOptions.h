// AdsOptions: which backend serves the ads and what the house backend shows: the app's own
// messages in turn, a link to the app's own page and the few words around them. Plain data
// that the app fills in; the ads layer knows no app.
#pragma once

#include <string>
#include <vector>

namespace platform::ads {

enum class AdsBackendKind { House, Null };

struct HouseAdContent {
    std::vector<std::string> messages;  // shown in turn, one per banner or interstitial
    std::string title;                  // heads the interstitial
    std::string linkUrl;                // opened by a click on the banner or the link button
    std::string linkText;               // the link button's words
    std::string closeText = "Close";
};

struct AdsOptions {
    AdsBackendKind kind = AdsBackendKind::House;
    HouseAdContent house;
};

}  // namespace platform::ads
