// GameScene: builds the game scene: the entity world and the note systems, the note templates,
// both copies of the song, the generator, lane input, the run statistics and the flow
// controller, each with the values this scene gives it.
#pragma once

namespace platform {
class Engine;
}

namespace spectrail {

class GameScene {
public:
    static void Build(platform::Engine& engine);
};

}  // namespace spectrail
