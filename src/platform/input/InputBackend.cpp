/*
 * Chooses the input backend by whether a window exists, and hands the caller sole ownership of the
 * new object.
 */
#include "platform/input/InputBackend.h"

#include "platform/input/null/NullInputBackend.h"
#include "platform/input/sdl/SdlInputBackend.h"

namespace platform::input {

std::unique_ptr<InputBackend> InputBackend::Open(SDL_Window* window) {
    if (window) return std::make_unique<SdlInputBackend>(window);
    return std::make_unique<NullInputBackend>();
}

}  // namespace platform::input
