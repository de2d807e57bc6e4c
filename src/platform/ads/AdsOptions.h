// AdsOptions: which backend serves the ads and what the house backend shows: the app's own
// messages in turn, a link to the app's own page and the few words around them. Plain data
// that the app fills in; the ads layer knows no app.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace platform::ads {

enum class AdsBackendKind { House, Null };

struct HouseAdContent {
    std::vector<std::string> messages;  // shown in turn, one per banner or interstitial
    // The same messages as a player on a touch screen reads them (the screen's halves and its
    // buttons where the others name keys), in the same order, used while `touchPlay` says so;
    // when empty, or of another length, `messages` serve everyone.
    std::vector<std::string> touchMessages;
    std::function<bool()> touchPlay;
    std::string title;     // heads the interstitial
    std::string linkUrl;   // opened by a click on the banner or the link button
    std::string linkText;  // the link button's words
    std::string closeText = "Close";
    // The host has a button of its own in a bottom corner of the window (a web page's full
    // screen button), as high as the banner: the banner's words leave a square free at each end.
    bool clearStripEnds = false;
    // Where the messages' turn starts: the first one this player has not seen yet. Each shown
    // interstitial tells `onMessageSeen` the number of the message after its own, for the app to
    // keep until its next start.
    std::size_t firstMessage = 0;
    std::function<void(std::size_t next)> onMessageSeen;
    // The app's own news of the moment (how the game just played went), asked for as an
    // interstitial shows and put over its message; empty for none.
    std::function<std::string()> headline;
};

struct AdsOptions {
    AdsBackendKind kind = AdsBackendKind::House;
    HouseAdContent house;
};

}  // namespace platform::ads
