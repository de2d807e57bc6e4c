// Scenes: registers the app's scenes and stored templates with an engine, and makes the
// settings object that the first scene holds.
#pragma once

#include "scenes/GameAssetsTemplate.h"

namespace platform {
class Engine;
}

namespace spectrail {

class GameSettings;

class Scenes {
public:
    // Where the game in its window starts: the splash, which leads to the menu.
    static constexpr int FIRST_SCENE = 0;

    // `cues`: Unheard for runs whose sound nobody hears (headless commands), which skip making it.
    static void Register(platform::Engine& engine, int sampleRate,
                         GameAssetsTemplate::Cues cues = GameAssetsTemplate::Cues::Heard);
    // The first scene's settings object, with every difficulty's tuning filled in.
    static GameSettings& CreateSettings(platform::Engine& engine);
};

}  // namespace spectrail
