// CoverLoader: the cover loading sequence shared by the song list's rows and its play box: an
// image file loaded by path in the background as a picture, through a file request whose
// loopback address is turned into a "file://" one. A failure writes one log line and hands
// over nothing; the caller decides what its picture then shows. Depends on platform/net.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/engine/Coroutine.h"
#include "platform/ui/Texture.h"

namespace spectrail {

class CoverLoader {
public:
    using Done = std::function<void(std::shared_ptr<const platform::ui::Texture> texture)>;

    // The sequence for a behaviour to start: `done` runs on the main thread with the decoded
    // picture, and only on success. An empty path loads and logs nothing.
    static platform::Coroutine Load(std::string path, Done done);
};

}  // namespace spectrail
