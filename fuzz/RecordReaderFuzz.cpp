// Fuzz target: the song record reader. Any bytes a record file may hold go through the same
// checks as a file in the songs folder (the size limit, then the JSON reader with its nesting
// limit and the field checks); a record that reads must write back and read again the same.
// Depends on MusicData only; leaves out the folder listing, which the unit tests cover.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/MusicData.h"

namespace {

bool SameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Field by field, floats to the bit: a save must store exactly what was read.
bool Same(const spectrail::MusicData& a, const spectrail::MusicData& b) {
    return a.song_path == b.song_path && a.favorite == b.favorite && a.song_score == b.song_score &&
           SameBits(a.song_percent, b.song_percent) && SameBits(a.song_length, b.song_length) &&
           a.song_added == b.song_added && a.song_lastplayed == b.song_lastplayed && a.cover == b.cover;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::optional<spectrail::MusicData> record = spectrail::MusicData::FromJson(text);
    if (!record) return 0;
    // What reads must survive a save and a load unchanged: the store writes what it read.
    const std::optional<std::string> written = record->ToJson();
    if (!written) return 0;  // a path that is not UTF-8 cannot be written; the reader let it in
    const std::optional<spectrail::MusicData> again = spectrail::MusicData::FromJson(*written);
    if (!again || !Same(*record, *again) || again->ToJson() != written) std::abort();
    return 0;
}
