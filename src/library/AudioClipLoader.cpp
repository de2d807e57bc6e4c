// AudioClipLoader: the load sequence. Cancelling and replacing work by ticket: a sequence whose
// ticket is no longer the running one ends at its next step without a word, and its request
// is released (aborted) with it.
#include "library/AudioClipLoader.h"

#include "library/MusicItemEvent.h"
#include "platform/engine/Log.h"
#include "platform/net/FileRequest.h"
#include "platform/net/Url.h"

namespace spectrail {

using platform::Log;
using platform::net::FileRequest;
using platform::net::Url;

void AudioClipLoader::LoadSong(const std::string& filePath) {
    path = filePath;
    running_ = nextTicket_++;
    StartCoroutine(LoadClip(filePath, running_));
}

void AudioClipLoader::Cancel() { running_ = 0; }

platform::Coroutine AudioClipLoader::LoadClip(std::string filePath, uint64_t ticket) {
    // The audio type is left open: the loader tells MP3 from WAV by the file itself.
    FileRequest request = FileRequest::ForAudioClip(filePath);
    request.SetUrl(Url::LoopbackToFile(request.Url()));
    co_await request.Send();
    if (ticket != running_) co_return;  // cancelled or replaced meanwhile
    running_ = 0;
    if (request.IsNetworkError() || request.IsHttpError()) {
        Log::Write(request.Error());
        co_return;
    }
    std::string error;
    auto clip = request.GetAudioClip(error);
    if (!clip) {
        // A file that arrives but is not audio fails like a missing one: log, no event.
        Log::Write(error);
        co_return;
    }
    MusicItemEvent::ClipLoaded(clip, filePath);
}

}  // namespace spectrail
