// ShellObjects: the app-shell objects more than one scene places: the fade overlay every scene
// fades in with, the advertising manager (its house ads show the game's own tips) and the
// address of the help page that ships with the game.
#pragma once

#include <string>

namespace platform {
class Engine;
}

namespace spectrail {

class AdMobManager;
class FadeScreen;

class ShellObjects {
public:
    // A full-window overlay above the scene's own canvases that fades the scene in from black.
    static FadeScreen& PlaceFade(platform::Engine& engine, bool fadeIn);
    // The one advertising manager; a copy placed by a later scene gives way to the first.
    static AdMobManager& PlaceAds(platform::Engine& engine);
    // How the game just played went, in one line for the interstitial after it; empty outside a
    // game.
    static std::string GameFigures();
    // The help page as a file URL, or empty when the install has none.
    static std::string HelpUrl();
};

}  // namespace spectrail
