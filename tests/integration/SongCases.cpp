/*
 * Builds song and difficulty pairs and turns each into a log text, a test name or a file path,
 * with no state kept between calls.
 */
#include "integration/SongCases.h"

#include <cctype>

#include "integration/Process.h"

namespace spectrail::testing {

void PrintTo(const SongCase& c, std::ostream* os) { *os << c.song << " at " << c.difficulty; }

std::vector<SongCase> SongCases::RealSongsAtEveryDifficulty() {
    std::vector<SongCase> cases;
    for (const char* song : {"frontiers.mp3", "machine_wars.mp3", "time_to_strike.mp3"}) {
        for (const char* difficulty : {"BABY", "EASY", "MEDIUM", "HARD", "EXPERT"}) cases.push_back({song, difficulty});
    }
    return cases;
}

std::string SongCases::Stem(const SongCase& c) {
    const std::string mp3 = ".mp3";
    // The size check comes first so the subtraction cannot wrap; being strict, it leaves a song
    // named just ".mp3" whole.
    const bool hasMp3 = c.song.size() > mp3.size() && c.song.compare(c.song.size() - mp3.size(), mp3.size(), mp3) == 0;
    return hasMp3 ? c.song.substr(0, c.song.size() - mp3.size()) : c.song;
}

std::string SongCases::TestName(const SongCase& c) {
    std::string name = Stem(c) + "_" + c.difficulty;
    for (char& ch : name) {
        // Without the cast, a negative char would make isalnum undefined.
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    }
    return name;
}

std::string SongCases::Path(const SongCase& c) {
    // Only a leading "game/" picks a fixture; "audio/x.mp3" would be looked up as a real song.
    return c.song.rfind("game/", 0) == 0 ? Fixture(c.song) : RealSong(c.song);
}

}  // namespace spectrail::testing
