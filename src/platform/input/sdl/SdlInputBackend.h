// SdlInputBackend: SDL's events as the game's input. Keyboard (arrows and A/D lean, Escape is
// back, P pauses, F11 and Alt+Enter switch fullscreen), mouse and touch as pointers (SDL's
// mouse copies of touches are dropped, so a tap is one press), the wheel and touch drags as
// scrolling, typed text, and game controllers through SDL's mapping database: plugged in and
// out while the game runs, stick and d-pad lean, A is Return, B is back, and they rumble.
#pragma once

#include <map>

#include "platform/input/InputBackend.h"
#include "platform/ui/VibrationDevice.h"

union SDL_Event;
typedef struct _SDL_GameController SDL_GameController;

namespace platform::input {

class SdlInputBackend : public InputBackend, private ui::VibrationDevice {
public:
    explicit SdlInputBackend(SDL_Window* window);
    ~SdlInputBackend() override;

    const char* Name() const override { return "sdl"; }
    WindowEvents Pump(Input& input) override;
    ui::VibrationDevice* Rumble() override { return this; }

    // One event into the frame's input (Pump calls it for each; tests may too).
    void Handle(const SDL_Event& event, Input& input, WindowEvents& window);
    int Pads() const { return static_cast<int>(pads_.size()); }

    // Stick positions within this share of full travel count as centred: worn sticks drift.
    static constexpr float kStickDeadZone = 0.25f;

private:
    bool Connected() override { return !pads_.empty(); }
    void Rumble(float strength, float seconds) override;
    void UpdateAxis(Input& input);
    void HandleKey(const SDL_Event& event, Input& input, WindowEvents& window);
    void HandlePad(const SDL_Event& event, Input& input);
    float PixelScale() const;

    SDL_Window* window_;
    std::map<int, SDL_GameController*> pads_;  // by joystick instance id
    float stick_ = 0.0f;
    float lastAxis_ = 0.0f;
};

}  // namespace platform::input
