// GameReport: what `simulate` and `play` print about a finished game: the run's figures as one
// JSON object, and the result panel's lines. One place, so both commands say the same thing.
#pragma once

#include <string>
#include <vector>

#include "app/JsonWriter.h"

namespace platform {
class Engine;
}

namespace spectrail {
class PlayerData;
}

namespace spectrail::app {

class GameReport {
public:
    // The figures' keys and values, between the caller's Begin and End (so `play --stats` can
    // add its own): score, totalHit, totalNote, rate, highestStreak, highestComboScore, newRecord.
    static void WriteFigures(JsonWriter& w, const PlayerData& stats, int totalNote);
    // The result panel's lines, opening the panel first if the run ended some other way.
    static void PrintPanel(platform::Engine& engine);
    static std::vector<std::string> PanelLines(platform::Engine& engine);
};

}  // namespace spectrail::app
