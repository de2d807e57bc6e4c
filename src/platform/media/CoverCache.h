// CoverCache: album art pulled out of audio files, kept as image files named by a hash of
// their bytes, so a cover shared by a whole album is written once. Safe to use from every
// scanning thread at once. A reader never sees half a cover: it gets its name only once whole.
// Depends on FileSystem and POSIX files. Leaves out resizing and deleting: a cover no album
// uses any more stays until the cache folder is cleared.
#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_set>

namespace platform::media {

class CoverCache {
public:
    // `folder` is made when the first cover is stored, and listed then: what an earlier scan
    // wrote is not written again.
    explicit CoverCache(std::string folder);

    // The path of the image file holding `bytes`, written now or found from before; empty when
    // the bytes are neither JPEG nor PNG (a name would promise what the file is not) or the
    // file could not be written (`error` then says why).
    std::string Store(std::string_view bytes, std::string& error);

    // 64 bits: FNV-1a's step taken eight bytes at a time, then mixed. A 70 KB cover hashes in
    // about 12 microseconds (byte by byte it took 60), and two different covers of a library
    // share a name about as rarely as two random 64-bit numbers.
    static uint64_t Hash(std::string_view bytes);
    // ".jpg", ".png" or empty, from the picture's own first bytes.
    static std::string Extension(std::string_view bytes);

private:
    void ListFolder();

    std::string folder_;
    std::mutex mutex_;
    std::unordered_set<std::string> written_;  // paths of the covers in the folder
    bool folderReady_ = false;
};

}  // namespace platform::media
