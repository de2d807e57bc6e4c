// SongBests: a song's best game at each difficulty (score, accuracy, when), kept in a file of
// its own beside the song's record: the record keeps its fixed keys and the best of any
// difficulty, this file the rest. Named after the record file (the store's own name for it), so
// both follow any change of how records are named. Depends on MusicDataManager, MusicData and
// platform/storage. Leaves out the record itself and any display.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "core/GameSettings.h"
#include "core/MusicData.h"

namespace spectrail {

class SongBests {
public:
    struct Best {
        int32_t score = -1;      // -1: never played at this difficulty
        float accuracy = -1.0f;  // percent of notes hit in that game
        int64_t date = 0;        // date-time ticks of that game (0: never)
        bool Played() const { return score >= 0; }
    };
    static constexpr const char* EXTENSION = ".bests";
    static constexpr size_t DIFFICULTIES = 5;

    // The bests of `song` as stored now: all unplayed when there is no file, it cannot be read
    // (one log line) or it belongs to an earlier record of that name (another song_added).
    static SongBests Load(const MusicData& song);
    // The song's best at one difficulty, as the song list shows it.
    static Best For(const MusicData& song, GameSettings::Diff difficulty);

    const Best& At(GameSettings::Diff difficulty) const;
    // Whether the song has been played at any difficulty since its bests were first kept.
    bool AnyPlayed() const;
    // Takes the game when it beats the stored best at its difficulty; true when it did.
    bool Offer(GameSettings::Diff difficulty, int32_t score, float accuracy, int64_t date);
    // Writes the file atomically, next to the song's record. False (one log line) on failure;
    // a file there that cannot be read is first kept aside, never overwritten.
    bool Save(const MusicData& song) const;

    // The file's text, and the bests read back from it for `song`.
    std::optional<std::string> ToJson(const MusicData& song) const;
    static std::optional<SongBests> FromJson(const std::string& text, const MusicData& song, std::string* error);
    // Where the bests of `song` live; empty without a data folder or a record name.
    static std::string PathFor(const MusicData& song);

private:
    static size_t Index(GameSettings::Diff difficulty);
    std::array<Best, DIFFICULTIES> bests_{};
};

}  // namespace spectrail
