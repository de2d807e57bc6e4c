// AudioClipLoader: loads one song file from its absolute path as an audio clip in the
// background and announces it with ClipLoaded on the item event bus, carrying the path it was
// given. A failure writes the request's error text to the log and announces nothing. Depends
// on platform/net for the request and the file-URL rule.
#pragma once

#include <cstdint>
#include <string>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Coroutine.h"

namespace spectrail {

class AudioClipLoader : public platform::Behaviour {
public:
    std::string path;

    // Starts loading `filePath`; returns at once. A load still running is replaced: only the
    // newest load may announce a clip, so an event always carries the path of its own clip.
    void LoadSong(const std::string& filePath);
    // Stops the running load; nothing is announced for it, whatever the file does later.
    void Cancel();

    bool Loading() const { return running_ != 0; }

private:
    platform::Coroutine LoadClip(std::string filePath, uint64_t ticket);

    // The ticket of the load allowed to announce; 0 when none runs.
    uint64_t running_ = 0;
    uint64_t nextTicket_ = 1;
};

}  // namespace spectrail
