// GamepadVibration: the SDL game controller backend for Vibration. It opens the first pad that
// has a rumble motor and reopens when that pad goes away. It pumps no events itself: the host's
// loop does, so plugging a pad in shows up here once the host has seen it.
#include "platform/ui/GamepadVibration.h"

#include <algorithm>
#include <cmath>

#include <SDL.h>

namespace platform::ui {

struct GamepadVibration::Pad {
    bool sdlReady = false;
    SDL_GameController* controller = nullptr;

    void Close() {
        if (controller) SDL_GameControllerClose(controller);
        controller = nullptr;
    }

    // The first game controller with a rumble motor, or none.
    void Open() {
        for (int i = 0; i < SDL_NumJoysticks(); ++i) {
            if (!SDL_IsGameController(i)) continue;
            SDL_GameController* candidate = SDL_GameControllerOpen(i);
            if (!candidate) continue;
            if (SDL_GameControllerHasRumble(candidate)) {
                controller = candidate;
                return;
            }
            SDL_GameControllerClose(candidate);
        }
    }
};

GamepadVibration::GamepadVibration() : pad_(std::make_unique<Pad>()) {
    // Counted by SDL: the host's own SDL_Init and this one live side by side.
    pad_->sdlReady = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
}

GamepadVibration::~GamepadVibration() {
    pad_->Close();
    if (pad_->sdlReady) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

bool GamepadVibration::Connected() {
    if (!pad_->sdlReady) return false;
    if (pad_->controller && SDL_GameControllerGetAttached(pad_->controller)) return true;
    pad_->Close();
    pad_->Open();
    return pad_->controller != nullptr;
}

void GamepadVibration::Rumble(float strength, float seconds) {
    if (!Connected() || !(seconds > 0.0f) || std::isnan(strength)) return;
    const auto amplitude = static_cast<Uint16>(std::clamp(strength, 0.0f, 1.0f) * 0xFFFF);
    const auto milliseconds = static_cast<Uint32>(std::min(seconds, 10.0f) * 1000.0f);
    SDL_GameControllerRumble(pad_->controller, amplitude, amplitude, milliseconds);
}

}  // namespace platform::ui
