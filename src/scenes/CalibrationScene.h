// CalibrationScene: builds the calibration screen (scene index CALIBRATION_SCENE): a title, the
// instructions and results, the flashing marker, a back button, the click track and the
// CalibrationPanel that runs them, each with the values this scene gives it.
#pragma once

namespace platform {
class Engine;
}

namespace spectrail {

class CalibrationScene {
public:
    static void Build(platform::Engine& engine, int sampleRate);
};

}  // namespace spectrail
