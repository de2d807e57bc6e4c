// SongCases: the songs the chart and whole-game tests run at each difficulty, one list for all of
// them: asc-music's three real songs (Debian's package, installed by the install script) at every
// difficulty, a readable test name for each case and where its song is on this machine. Depends on
// integration/Process for the fixture and real-song folders; leaves out what a test does with it.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace spectrail::testing {

struct SongCase {
    std::string song;  // asc-music's file name ("frontiers.mp3") or a fixture of ours ("game/clicks_0.5s.mp3")
    std::string difficulty;
};

// Names the case in test logs instead of its bytes.
void PrintTo(const SongCase& c, std::ostream* os);

class SongCases {
public:
    // frontiers, machine_wars and time_to_strike, each at BABY, EASY, MEDIUM, HARD and EXPERT.
    static std::vector<SongCase> RealSongsAtEveryDifficulty();
    // The song's file name without ".mp3", every other sign but a letter or digit an underscore,
    // then the difficulty: "frontiers_MEDIUM", "game_clicks_0_5s_BABY".
    static std::string TestName(const SongCase& c);
    // The song's file name without ".mp3": "frontiers", "game/clicks_0.5s".
    static std::string Stem(const SongCase& c);
    // The song's path: a fixture's always, a real song's only when asc-music is installed (else empty).
    static std::string Path(const SongCase& c);
};

}  // namespace spectrail::testing
