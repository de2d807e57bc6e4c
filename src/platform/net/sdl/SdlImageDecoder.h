// SdlImageDecoder: pictures decoded with SDL2_image (PNG, JPEG and the other formats it
// reads) and converted to straight RGBA rows. Safe on any thread: SDL keeps its error text
// per thread, and no renderer is touched (the upload to the screen is the renderer's).
#pragma once

#include "platform/net/ImageDecoder.h"

namespace platform::net {

class SdlImageDecoder : public ImageDecoder {
public:
    std::shared_ptr<const ui::Texture> Decode(const std::string& path, std::string& error) const override;
};

}  // namespace platform::net
