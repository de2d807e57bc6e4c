// SplashScene: builds the splash scene (index 0): our logo (the word SPECTRAIL over a row of
// spectrum bars, a line that grows under it and a short line of our own), the welcome
// sequence that moves it in and then loads the song list, the fade overlay, and the objects
// that outlive the splash: the difficulty settings and the advertising manager.
#pragma once

namespace platform {
class Engine;
}

namespace spectrail {

class SplashScene {
public:
    static void Build(platform::Engine& engine);
};

}  // namespace spectrail
