// GameReport: what `simulate` and `play` print about a finished game: the run's figures as one
// JSON object, and the result panel's lines; and what the frames cost, which `play --stats` and
// the windowed game's `--stats` print. One place, so the commands say the same thing.
// Depends on the game scene's objects and JsonWriter.
#pragma once

#include <string>
#include <vector>

#include "app/JsonWriter.h"

namespace platform {
class Engine;
}
namespace platform::host {
struct FrameStats;
}

namespace spectrail {
class PlayerData;
}

namespace spectrail::app {

class GameReport {
public:
    // The figures' keys and values, between the caller's Begin and End (so `play --stats` can
    // add its own): score, totalHit, totalNote, rate, highestStreak, highestComboScore, newRecord,
    // saved.
    static void WriteFigures(JsonWriter& w, const PlayerData& stats, int totalNote, bool saved);
    // False when a better score did not reach the disk: no record, and the run fails.
    static bool RecordSaved();
    // frames, frameWorkP50Ms, frameWorkP99Ms: the frames drawn and their own work.
    static void WriteFrameWork(JsonWriter& w, const platform::host::FrameStats& frames);
    // The result panel's lines, opening the panel first if the run ended some other way.
    static void PrintPanel(platform::Engine& engine);
    static std::vector<std::string> PanelLines(platform::Engine& engine);
};

}  // namespace spectrail::app
