// InputBackend: where the player's devices are read. Once per frame Pump turns the devices'
// events into platform::Input (keys, the "Horizontal" axis, pointer presses, scrolling, text)
// and reports what the window itself was told (close, focus lost, the fullscreen keys). Two
// backends: SDL (keyboard, mouse, touch, game controllers) and null (nothing happens; headless
// runs, where an autoplay sets the input). Open picks one and never fails.
#pragma once

#include <memory>

struct SDL_Window;

namespace platform {
class Input;
}

namespace platform::ui {
class VibrationDevice;
}

namespace platform::input {

struct WindowEvents {
    bool closeClicked = false;      // the window's close button: a screen may ask first
    bool quit = false;              // a stop signal or the system: the game ends at once
    bool focusLost = false;         // the player went to another window
    bool toggleFullscreen = false;  // F11 or Alt+Enter
};

class InputBackend {
public:
    virtual ~InputBackend() = default;
    virtual const char* Name() const = 0;
    virtual WindowEvents Pump(Input& input) = 0;
    // The pads' rumble, for the Vibration component (null: nothing to buzz).
    virtual ui::VibrationDevice* Rumble() = 0;

    // SDL when `window` is given (the renderer's window), else null.
    static std::unique_ptr<InputBackend> Open(SDL_Window* window);
};

}  // namespace platform::input
