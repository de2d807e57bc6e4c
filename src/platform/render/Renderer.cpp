/*
 * Chooses the backend once: with no window asked for it is the null renderer at the requested
 * size, and a failed SDL start ends in the same one after its reason is logged.
 */
#include "platform/render/Renderer.h"

#include "platform/engine/Log.h"
#include "platform/render/null/NullRenderer.h"
#include "platform/render/sdl/SdlRenderer.h"

namespace platform::render {

std::unique_ptr<Renderer> Renderer::Open(const RenderOptions& options) {
    const glm::vec2 size(static_cast<float>(options.width), static_cast<float>(options.height));
    if (!options.window) return std::make_unique<NullRenderer>(size);
    std::string why;
    if (auto sdl = SdlRenderer::Create(options, why)) return sdl;
    Log::Write("No display (" + why + "): the game runs without a window");
    return std::make_unique<NullRenderer>(size);
}

}  // namespace platform::render
