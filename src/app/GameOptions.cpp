/*
 * Turns a command line into one game's options, stopping at the first bad word. A refusal can
 * leave `game` partly filled, so callers must drop it when Read returns false.
 */
#include "app/GameOptions.h"

namespace spectrail::app {

std::set<std::string> GameOptions::Valued() {
    std::set<std::string> names = ChartOptions::Names();
    // A name added here also needs its own lookup in Read.
    names.insert({"difficulty", "autoplay", "seed", "data", "pause"});
    return names;
}

std::set<std::string> GameOptions::Flags() { return {"json", "combo"}; }

bool GameOptions::Read(CommandLine& cl, HeadlessGameOptions& game, std::string& error) {
    if (!cl.Ok() || !cl.WholeNumber("seed", game.seed)) {
        error = cl.Error();
        return false;
    }
    if (!game.chart.Read(cl, error)) return false;
    // No song and two songs are both refused, which also keeps the [0] below in range.
    if (cl.Positional().size() != 1) {
        error = "one song file, please";
        return false;
    }
    game.file = cl.Positional()[0];
    // Without --difficulty the test stops at `d`, and the caller's difficulty stands.
    if (auto d = cl.Value("difficulty"); d && !HeadlessGame::ParseDifficulty(*d, game.difficulty)) {
        error = "unknown difficulty '" + *d + "' (BABY, EASY, MEDIUM, HARD, EXPERT)";
        return false;
    }
    if (auto a = cl.Value("autoplay")) {
        Autoplay::Mode parsed;
        if (!Autoplay::ParseMode(*a, parsed)) {
            error = "unknown autoplay '" + *a + "' (perfect, idle, random)";
            return false;
        }
        // Set only after a good parse, so a refused word never reaches `mode`.
        mode = parsed;
    }
    if (auto p = cl.Value("pause")) {
        ScheduledPause parsed;
        if (!ScheduledPause::Parse(*p, parsed, error)) return false;
        pause = parsed;
    }
    dataDir = cl.Value("data");
    json = cl.Has("json");
    combo = cl.Has("combo");
    return true;
}

}  // namespace spectrail::app
