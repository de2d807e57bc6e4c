// GameAssetsTemplate: the stored template of the shared asset holder. It synthesises every
// sound cue once (or, for a run whose sound nobody hears, only names each one) and registers
// the template under the name "GameAssets".
#pragma once

namespace platform {
class Engine;
}

namespace spectrail {

class GameAssetsTemplate {
public:
    enum class Cues { Heard, Unheard };
    static void Register(platform::Engine& engine, int sampleRate, Cues cues = Cues::Heard);
};

}  // namespace spectrail
