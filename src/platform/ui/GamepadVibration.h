// GamepadVibration: the desktop's vibration: the rumble of the first connected gamepad that
// has one, through SDL's game controller support (the only file of this module that uses SDL).
// Pads plugged in later are found on the next buzz, once the host's event pump has seen them.
#pragma once

#include <memory>

#include "platform/ui/VibrationDevice.h"

namespace platform::ui {

class GamepadVibration : public VibrationDevice {
public:
    GamepadVibration();
    ~GamepadVibration() override;
    GamepadVibration(const GamepadVibration&) = delete;
    GamepadVibration& operator=(const GamepadVibration&) = delete;

    bool Connected() override;
    void Rumble(float strength, float seconds) override;

private:
    struct Pad;
    std::unique_ptr<Pad> pad_;
};

}  // namespace platform::ui
