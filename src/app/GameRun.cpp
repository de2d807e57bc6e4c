// GameRun: the data folder, the game and its stand-in player, set up for one song.
#include "app/GameRun.h"

#include "app/ExitCode.h"

namespace spectrail::app {

int GameRun::Open(const DataFolderRequest& folder, const HeadlessGameOptions& options,
                  std::optional<Autoplay::Mode> robot, bool combo) {
    if (const int code = session_.Open(folder); code != ExitCode::OK) return code;
    game_.emplace(options);
    if (!game_->Load()) return ExitCode::UNUSABLE;
    if (robot) {
        robot_.emplace(*robot, options.seed, combo);
        robot_->Attach(game_->GetEngine());
    }
    return ExitCode::OK;
}

}  // namespace spectrail::app
