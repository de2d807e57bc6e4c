#include "app/SimulateCommand.h"

#include <cstdio>

#include "app/Autoplay.h"
#include "app/CommandLine.h"
#include "app/HeadlessGame.h"
#include "app/JsonWriter.h"
#include "audio/LevelGenerater.h"
#include "platform/engine/Log.h"
#include "scoring/PlayerData.h"

namespace spectrail::app {

namespace {

constexpr const char* USAGE =
    "usage: spectrail simulate FILE [--difficulty NAME] [--autoplay perfect|idle|random] [--seed N] [--fps N] "
    "[--data DIR] [--json]";

struct Parsed {
    HeadlessGameOptions game;
    Autoplay::Mode mode = Autoplay::Mode::Perfect;
    bool json = false;
};

bool Parse(const std::vector<std::string>& args, Parsed& out, std::string& error) {
    CommandLine cl(args, {"difficulty", "autoplay", "seed", "fps", "data"}, {"json"});
    double seed = 0.0;
    double fps = 60.0;
    if (!cl.Ok() || !cl.Number("seed", seed) || !cl.Number("fps", fps)) {
        error = cl.Error();
        return false;
    }
    if (cl.Positional().size() != 1) {
        error = "one song file, please";
        return false;
    }
    if (fps < 10.0 || fps > 1000.0) {
        error = "--fps must lie between 10 and 1000";
        return false;
    }
    if (seed < 0.0) {
        error = "--seed must not be negative";
        return false;
    }
    out.game.file = cl.Positional()[0];
    out.game.fps = fps;
    out.game.seed = static_cast<uint64_t>(seed);
    out.game.dataDir = cl.Value("data");
    out.json = cl.Has("json");
    if (auto d = cl.Value("difficulty"); d && !HeadlessGame::ParseDifficulty(*d, out.game.difficulty)) {
        error = "unknown difficulty '" + *d + "' (BABY, EASY, MEDIUM, HARD, EXPERT)";
        return false;
    }
    if (auto a = cl.Value("autoplay"); a && !Autoplay::ParseMode(*a, out.mode)) {
        error = "unknown autoplay '" + *a + "' (perfect, idle, random)";
        return false;
    }
    return true;
}

void PrintFigures(const PlayerData& stats, int totalNote, bool json) {
    if (json) {
        JsonWriter w;
        w.Begin();
        w.Key("score");
        w.Integer(stats.Score());
        w.Key("totalHit");
        w.Integer(stats.TotalHit);
        w.Key("totalNote");
        w.Integer(totalNote);
        w.Key("rate");
        w.Number(stats.Rate());
        w.Key("highestStreak");
        w.Integer(stats.HigthestStreak);
        w.End();
        std::printf("%s\n", w.Text().c_str());
        return;
    }
    std::printf("Score: %d\nHits: %d of %d\nAccuracy: %.2f%%\nHighest Streak: %d\n", stats.Score(), stats.TotalHit,
                totalNote, static_cast<double>(stats.Rate()), stats.HigthestStreak);
}

}  // namespace

int SimulateCommand::Run(const std::vector<std::string>& args) {
    Parsed parsed;
    std::string error;
    if (!Parse(args, parsed, error)) {
        std::fprintf(stderr, "%s\n%s\n", error.c_str(), USAGE);
        return 2;
    }
    HeadlessGame game(parsed.game);
    if (!game.Load()) return 1;
    Autoplay autoplay(parsed.mode, parsed.game.seed);
    autoplay.Attach(game.GetEngine());
    // What the run's figures say is what the game said when it ended.
    int totalNote = 0;
    game.Run([&] {
        if (LevelGenerater* g = LevelGenerater::I()) totalNote = g->TotalNote();
    });
    PlayerData* stats = PlayerData::Instance();
    if (!stats) {
        std::fprintf(stderr, "The game scene did not start\n");
        return 1;
    }
    PrintFigures(*stats, totalNote, parsed.json);
    return 0;
}

}  // namespace spectrail::app
