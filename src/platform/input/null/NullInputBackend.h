// NullInputBackend: no devices. The frame's input stays as whoever else set it (an autoplay,
// a test); nothing closes, nothing loses focus.
#pragma once

#include "platform/input/InputBackend.h"

namespace platform::input {

class NullInputBackend : public InputBackend {
public:
    const char* Name() const override { return "null"; }
    WindowEvents Pump(Input&) override { return {}; }
    ui::VibrationDevice* Rumble() override { return nullptr; }
};

}  // namespace platform::input
