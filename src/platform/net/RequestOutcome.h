// RequestOutcome: what a finished file request came to, as plain data: the result kind, an
// HTTP-style response code, the error text and the decoded picture or clip. A loader fills it
// on a worker thread; the request hands it to the main thread whole.
#pragma once

#include <memory>
#include <string>

#include "platform/audio/AudioClip.h"
#include "platform/ui/Texture.h"

namespace platform::net {

enum class RequestResult {
    InProgress,
    Success,
    // Network-style: the address could not be reached (bad address, unknown host, no network,
    // aborted).
    ConnectionError,
    // HTTP-style: the address was reached and answered with an error status (404, 403).
    ProtocolError,
    // The bytes arrived but do not decode as what was asked for (not an image, not audio).
    DataProcessingError,
};

struct RequestOutcome {
    RequestResult result = RequestResult::InProgress;
    long responseCode = 0;
    std::string error;
    std::shared_ptr<const ui::Texture> texture;
    std::shared_ptr<audio::AudioClip> clip;
};

}  // namespace platform::net
