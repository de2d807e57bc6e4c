// ImageDecoder: the one thing a request backend brings to loading a picture: turning an image
// file into straight RGBA. Called on a worker thread, so an implementation keeps no state that
// two threads could share unguarded.
#pragma once

#include <memory>
#include <string>

#include "platform/ui/Texture.h"

namespace platform::net {

class ImageDecoder {
public:
    virtual ~ImageDecoder() = default;
    // The decoded picture, or nullptr with the reason in `error`.
    virtual std::shared_ptr<const ui::Texture> Decode(const std::string& path, std::string& error) const = 0;
};

}  // namespace platform::net
