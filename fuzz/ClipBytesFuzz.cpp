// Fuzz target: loading a clip from any bytes, through the public loader the game uses for the
// player's songs (format told from the content: RIFF goes to the WAV reader, the rest to the
// MP3 decoder). The bytes are put in one scratch file per process, in memory where possible.
// Depends on platform/audio's AudioClip; leaves out playing the clip.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/audio/AudioClip.h"
#include "platform/engine/Log.h"

namespace {

std::string ScratchPath() {
    const std::filesystem::path shm = "/dev/shm";
    const std::filesystem::path dir = std::filesystem::is_directory(shm) ? shm : std::filesystem::temp_directory_path();
    return (dir / ("clip-fuzz-" + std::to_string(::getpid()))).string();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    platform::Log::SetEcho(false);  // a line per broken input would drown the fuzzer's own output
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string path = ScratchPath();
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) std::abort();
    std::fwrite(data, 1, size, file);
    std::fclose(file);
    std::string error;
    const auto clip = platform::audio::AudioClip::LoadFile(path, 44100, error);
    // A clip that loads is whole: frames at the asked rate, one or two channels.
    if (clip && (clip->SampleRate() != 44100 || clip->Frames() <= 0 || clip->Channels() < 1 || clip->Channels() > 2)) {
        std::abort();
    }
    if (!clip && error.empty()) std::abort();  // a failure always says why
    platform::Log::Clear();                    // the log keeps its lines for tests; not here
    return 0;
}
