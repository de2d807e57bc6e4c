// SdlImageDecoder: PNG and JPEG pictures decoded with SDL2_image and converted to straight
// RGBA rows. The bytes are checked before SDL2_image sees them: a PNG must hold its chunks
// within its bytes (SDL2_image's PNG reader ignores short reads and spins forever on a chunk
// that runs past the end), and the size in the header must be one a cover can be (a few
// bytes can claim 65535 x 65535 pixels, 17 GB to decode). Safe on any thread.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/net/ImageDecoder.h"

struct SDL_Surface;

namespace platform::net {

class SdlImageDecoder : public ImageDecoder {
public:
    std::shared_ptr<const ui::Texture> Decode(const std::string& path, std::string& error) const override;
    // The same from bytes in memory (the fuzz target's way in); `name` names the picture.
    std::shared_ptr<const ui::Texture> DecodeBytes(const uint8_t* data, size_t size, const std::string& name,
                                                   std::string& error) const;

private:
    static std::shared_ptr<const ui::Texture> ToTexture(SDL_Surface* loaded, const std::string& name,
                                                        std::string& error);
    // Empty when every chunk lies within the bytes and the last is IEND, else why not.
    static std::string PngProblem(const uint8_t* data, size_t size);
    // The size the header declares; false with the reason when it names none.
    static bool HeaderSize(const uint8_t* data, size_t size, bool png, uint32_t& width, uint32_t& height,
                           std::string& error);

public:
    // The largest picture decoded: beyond any real cover, small enough to hold (160 MB).
    static constexpr uint32_t MAX_SIDE = 8192;
    static constexpr uint64_t MAX_PIXELS = 40'000'000;
};

}  // namespace platform::net
