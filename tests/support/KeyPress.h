// KeyPress: a key that goes down in the next frame and up in the one after, fed in the
// engine's input stage as a window backend feeds its events (the frame clears last frame's
// presses first, so a key set by hand between frames would be lost).
#pragma once

#include <memory>

#include "platform/engine/Engine.h"

namespace spectrail::testing {

inline void PressKeyNextFrame(platform::Engine& engine, platform::Key key) {
    auto frames = std::make_shared<int>(0);
    auto id = std::make_shared<int>(0);
    *id = engine.AddHook(platform::Engine::Stage::Input, [&engine, key, frames, id] {
        engine.GetInput().SetKey(key, *frames == 0);
        if (++*frames == 2) engine.RemoveHook(*id);
    });
}

}  // namespace spectrail::testing
