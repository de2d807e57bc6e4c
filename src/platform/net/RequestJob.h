// RequestJob: one sent file request as the worker sees it: what to load, from where, and the
// two flags the threads share. The worker writes `outcome` and then sets `finished`; the main
// thread reads `outcome` only after it has seen `finished`, and never after it cancelled.
#pragma once

#include <atomic>
#include <string>

#include "platform/net/RequestOutcome.h"

namespace platform::net {

struct RequestJob {
    enum class Kind { Texture, AudioClip };

    Kind kind = Kind::Texture;
    std::string url;
    // The mixer's clip rate, which a loaded clip is resampled to, and the card's, at which a
    // second copy is loaded from the file when it differs (the copy the player hears).
    int sampleRate = 44100;
    int heardRate = 44100;
    // The mixer's length past which an MP3 song streams: the worker only opens and measures it.
    double streamAfterSeconds = audio::AudioClip::STREAM_AFTER_SECONDS;

    std::atomic<bool> cancelled{false};
    std::atomic<bool> finished{false};
    RequestOutcome outcome;

    // The worker's last word on the job: publishes the outcome to the main thread.
    void Finish(RequestOutcome result) {
        outcome = std::move(result);
        finished.store(true, std::memory_order_release);
    }
};

}  // namespace platform::net
