// GameOptions: the words that both commands playing a whole game (simulate and play) take, read
// by one parser so that each refuses a bad word the same way: the song, --difficulty,
// --autoplay, --seed (a whole number), --data, --pause, --json, --combo and the chart options.
// Depends on CommandLine and the options it fills in; each command's own words stay its own.
#pragma once

#include <optional>
#include <set>
#include <string>

#include "app/Autoplay.h"
#include "app/CommandLine.h"
#include "app/HeadlessGame.h"
#include "app/ScheduledPause.h"

namespace spectrail::app {

class GameOptions {
public:
    // The option names, to add to a command's own.
    static std::set<std::string> Valued();
    static std::set<std::string> Flags();

    // Fills the song, difficulty, seed and chart options into `game` and the rest into this;
    // false with `error` saying why on the first bad word.
    bool Read(CommandLine& cl, HeadlessGameOptions& game, std::string& error);

    std::optional<std::string> dataDir;  // none: the command's own choice of folder
    std::optional<Autoplay::Mode> mode;  // none: not given
    std::optional<ScheduledPause> pause;
    bool json = false;
    bool combo = false;
};

}  // namespace spectrail::app
