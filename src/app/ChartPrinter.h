// ChartPrinter: one JSON line on stdout per note as it spawns, {"beat":..,"lane":..}: its beat
// time on the audible copy's timeline (0 = the audible copy's first sample) and its lane. The
// chart command prints a headless game's notes with it, the windowed game's --chart-log the
// notes of each game played, so both hosts' charts can be compared line for line.
// Depends on the game scene's note entities and the note generator.
#pragma once

#include <cstdint>
#include <set>
#include <utility>

#include "app/JsonWriter.h"

namespace platform {
class Engine;
}

namespace spectrail::app {

class ChartPrinter {
public:
    // Every frame: the notes not seen before are the ones spawned since the last look.
    void Look(platform::Engine& engine);

private:
    std::set<std::pair<uint32_t, uint32_t>> seen_;
    JsonWriter json_;
};

}  // namespace spectrail::app
