// SideControl: one of the two on-screen side controls of touch play, the left or the right half
// of the screen below the score line, held to lean that way. It keeps its hit area exactly its
// half of whatever window or phone screen it is shown on, in any shape; the scene binds its
// button's hold to the lane input. Depends on the engine's input (the screen's size) and the
// ui's Image and layout; it draws nothing of its own (its Image is clear).
#pragma once

#include "platform/engine/Behaviour.h"

namespace spectrail {

class SideControl : public platform::Behaviour {
public:
    bool right = false;
    // The share of the screen's height above the control: the score line and its buttons stay clear.
    float top = 0.16f;

    void Start() override { Fit(); }
    void Update() override { Fit(); }

private:
    void Fit();
};

}  // namespace spectrail
