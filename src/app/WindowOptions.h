// WindowOptions: the game's window as every windowed command opens it: its title, its icon from
// the files that ship with the game, and the --window WIDTHxHEIGHT words. Depends on the
// renderer's options and the shipped files; leaves out the data folder and the game itself.
#pragma once

#include <string>

#include "platform/render/Renderer.h"

namespace spectrail::app {

class WindowOptions {
public:
    static constexpr int MIN_SIDE = 160;
    static constexpr int MAX_SIDE = 8192;

    static platform::render::RenderOptions ForGame(bool fullscreen);
    // WIDTHxHEIGHT, each a whole number within MIN_SIDE..MAX_SIDE; false leaves `window` as it was.
    static bool ParseSize(const std::string& text, platform::render::RenderOptions& window);
};

}  // namespace spectrail::app
