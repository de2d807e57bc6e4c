#include "platform/net/sdl/SdlImageDecoder.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>
#include <filesystem>
#include <new>
#include <vector>

namespace platform::net {

namespace {

struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

}  // namespace

std::shared_ptr<const ui::Texture> SdlImageDecoder::Decode(const std::string& path, std::string& error) const {
    Surface loaded(IMG_Load(path.c_str()));
    if (!loaded) {
        error = IMG_GetError();
        if (error.empty()) error = "not an image";
        return nullptr;
    }
    // RGBA32 is R, G, B, A in memory on every machine, the Texture's layout.
    Surface rgba(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0));
    if (!rgba) {
        error = SDL_GetError();
        return nullptr;
    }
    try {
        const size_t rowBytes = static_cast<size_t>(rgba->w) * 4;
        std::vector<uint8_t> pixels(rowBytes * static_cast<size_t>(rgba->h));
        SDL_LockSurface(rgba.get());
        const auto* src = static_cast<const uint8_t*>(rgba->pixels);
        for (int y = 0; y < rgba->h; ++y) {
            std::memcpy(pixels.data() + rowBytes * static_cast<size_t>(y), src + static_cast<size_t>(y) * rgba->pitch,
                        rowBytes);
        }
        SDL_UnlockSurface(rgba.get());
        return std::make_shared<const ui::Texture>(rgba->w, rgba->h, std::move(pixels),
                                                   std::filesystem::path(path).filename().string());
    } catch (const std::bad_alloc&) {
        error = "not enough memory to hold it";
        return nullptr;
    }
}

}  // namespace platform::net
