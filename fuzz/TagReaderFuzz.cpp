// Fuzz target: reading the tags, length and cover of any bytes as the media scanner does (the
// header check first, then TagLib, then the MP3 length from the encoder tag or libmpg123's frame
// count). The bytes are put in one scratch file per process, in memory where possible.
// Depends on platform/media's TagReader; leaves out the index and the cover cache.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/engine/Log.h"
#include "platform/media/TagReader.h"

namespace {

std::string ScratchPath() {
    const std::filesystem::path shm = "/dev/shm";
    const std::filesystem::path dir = std::filesystem::is_directory(shm) ? shm : std::filesystem::temp_directory_path();
    return (dir / ("tag-fuzz-" + std::to_string(::getpid()))).string();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    platform::Log::SetEcho(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string path = ScratchPath();
    static platform::media::TagReader reader;
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) std::abort();
    std::fwrite(data, 1, size, file);
    std::fclose(file);
    platform::media::TagReader::Tags tags;
    std::string error;
    const bool ok = reader.Read(path, tags, error);
    // A file read is one with a length or a tag; a failure always says why.
    if (ok && (tags.durationMs < 0 ||
               (tags.durationMs == 0 && tags.title.empty() && tags.artist.empty() && tags.album.empty()))) {
        std::abort();
    }
    if (!ok && error.empty()) std::abort();
    platform::Log::Clear();
    return 0;
}
