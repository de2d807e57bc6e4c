// GameRun: what every command that plays one song (chart, simulate, play) sets up before its
// first frame, in the order the run needs it: the data folder owned for the run, the game with
// its song decoded and its record readied, and the stand-in player when a robot plays. Torn down
// the other way round, the folder last. Depends on DataFolderSession, HeadlessGame and Autoplay;
// what the command prints is its own.
#pragma once

#include <optional>

#include "app/Autoplay.h"
#include "app/DataFolderSession.h"
#include "app/HeadlessGame.h"

namespace spectrail::app {

class GameRun {
public:
    GameRun() = default;
    GameRun(const GameRun&) = delete;
    GameRun& operator=(const GameRun&) = delete;

    // ExitCode::OK, or the exit code the command returns: the folder's (its line on stderr), or
    // UNUSABLE for a song that cannot be played (the reason in the log). `robot` plays from the
    // game's seed and presses the combo control when `combo` says so; none: the player plays.
    int Open(const DataFolderRequest& folder, const HeadlessGameOptions& options,
             std::optional<Autoplay::Mode> robot = std::nullopt, bool combo = false);
    HeadlessGame& Game() { return *game_; }

private:
    // In this order: the game's record and log need the folder, the robot needs the game.
    DataFolderSession session_;
    std::optional<HeadlessGame> game_;
    std::optional<Autoplay> robot_;
};

}  // namespace spectrail::app
