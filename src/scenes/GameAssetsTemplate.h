// GameAssetsTemplate: the stored template of the shared asset holder. It synthesises every
// sound cue once and registers the template under the name "GameAssets".
#pragma once

namespace platform {
class Engine;
}

namespace spectrail {

class GameAssetsTemplate {
public:
    static void Register(platform::Engine& engine, int sampleRate);
};

}  // namespace spectrail
