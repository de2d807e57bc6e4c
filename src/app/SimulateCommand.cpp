/*
 * Turns the command's words into a Parsed record, opens a GameRun with it, plays the game to its
 * end and prints the figures as JSON or as a panel. Parse gives up at the first bad word, before a
 * run is opened. While the game plays, a callback hooks the pop-up pools once and keeps copying
 * the note total, which the JSON needs after the run. The exit code reports bad words, a run that
 * did not open, a scene that never started or a score that was not saved.
 */
#include "app/SimulateCommand.h"

#include <cstdio>
#include <set>

#include "app/Autoplay.h"
#include "app/CommandLine.h"
#include "app/ExitCode.h"
#include "app/GameReport.h"
#include "app/GameRun.h"
#include "app/JsonWriter.h"
#include "app/ScheduledPause.h"
#include "audio/LevelGenerater.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "presentation/PopupPool.h"
#include "scoring/PlayerData.h"

namespace spectrail::app {

namespace {

constexpr const char* USAGE =
    "usage: spectrail simulate FILE [--difficulty NAME] [--autoplay perfect|idle|random] [--seed N] [--fps N] "
    "[--data DIR] [--json] [--combo] [--style classic|tuned] [--offset-ms N] [--pause AT:SECONDS]";

struct Parsed {
    HeadlessGameOptions game;
    std::optional<std::string> dataDir;  // none: a throwaway folder
    Autoplay::Mode mode = Autoplay::Mode::Perfect;
    bool json = false;
    bool combo = false;
};

bool Parse(const std::vector<std::string>& args, Parsed& out, std::string& error) {
    // The chart options are named by ChartOptions itself, so the words accepted here match those
    // that chart.Read takes below.
    std::set<std::string> valued = ChartOptions::Names();
    valued.insert({"difficulty", "autoplay", "seed", "fps", "data", "pause"});
    CommandLine cl(args, valued, {"json", "combo"});
    uint64_t seed = 0;
    double fps = 60.0;
    if (!cl.Ok() || !cl.WholeNumber("seed", seed) || !cl.Number("fps", fps)) {
        error = cl.Error();
        return false;
    }
    if (!out.game.chart.Read(cl, error)) return false;
    if (cl.Positional().size() != 1) {
        error = "one song file, please";
        return false;
    }
    if (!HeadlessGame::ValidFps(fps)) {
        error = HeadlessGame::FPS_RANGE;
        return false;
    }
    out.game.file = cl.Positional()[0];
    out.game.fps = fps;
    out.game.seed = seed;
    out.dataDir = cl.Value("data");
    out.json = cl.Has("json");
    out.combo = cl.Has("combo");
    if (auto p = cl.Value("pause")) {
        ScheduledPause pause;
        // The pause is parsed into a local object and handed over only when it is good; without
        // --pause the game's option keeps its default.
        if (!ScheduledPause::Parse(*p, pause, error)) return false;
        out.game.pause = pause;
    }
    // The parser runs only when the word was given, so leaving it out keeps the default
    // difficulty.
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

void PrintJson(const PlayerData& stats, int totalNote, bool saved) {
    JsonWriter w;
    w.Begin();
    GameReport::WriteFigures(w, stats, totalNote, saved);
    w.End();
    std::printf("%s\n", w.Text().c_str());
}

// Every pop-up the pools of the game scene accept, printed as it plays.
void EchoPopups(platform::Engine& engine) {
    for (const auto& object : engine.Objects()) {
        for (const auto& component : object->Components()) {
            if (auto* pool = dynamic_cast<PopupPool*>(component.get())) {
                pool->onPlay = [](std::string_view text) {
                    // A string_view need not end in a zero byte, so its length goes along as the
                    // precision.
                    std::printf("%.*s\n", static_cast<int>(text.size()), text.data());
                };
            }
        }
    }
}

}  // namespace

std::string SimulateCommand::Usage() { return USAGE; }

int SimulateCommand::Run(const std::vector<std::string>& args) {
    Parsed parsed;
    std::string error;
    if (!Parse(args, parsed, error)) {
        std::fprintf(stderr, "%s\n%s\n", error.c_str(), USAGE);
        return ExitCode::BAD_WORDS;
    }
    // A named folder may be another run's right now: wait for it to finish its save.
    const DataFolderRequest folder{parsed.dataDir, true,
                                   parsed.dataDir ? DataFolderSession::BATCH_WAIT : std::chrono::seconds(0)};
    GameRun run;
    if (const int code = run.Open(folder, parsed.game, parsed.mode, parsed.combo); code != ExitCode::OK) return code;
    HeadlessGame& game = run.Game();
    // What the run's figures say is what the game said when it ended.
    int totalNote = 0;
    bool echoing = false;
    game.Run([&] {
        // The hook waits for PlayerData to exist as the sign that the scene is up, and echoing
        // keeps the objects from being searched again on later calls. With --json it is skipped,
        // so pop-up lines do not mix with the JSON on stdout.
        if (!echoing && !parsed.json && PlayerData::Instance()) {
            EchoPopups(game.GetEngine());
            echoing = true;
        }
        // The generator may be absent on some calls; the last total seen is then kept.
        if (LevelGenerater* g = LevelGenerater::I()) totalNote = g->TotalNote();
    });
    PlayerData* stats = PlayerData::Instance();
    if (!stats) {
        std::fprintf(stderr, "The game scene did not start\n");
        return 1;
    }
    // A better score that did not reach the disk is no record: say so, and fail the run.
    const bool saved = GameReport::RecordSaved();
    if (parsed.json) {
        PrintJson(*stats, totalNote, saved);
    } else {
        GameReport::PrintPanel(game.GetEngine());
    }
    std::fflush(stdout);
    // The figures are printed even when the save failed; only the exit code differs.
    return saved ? ExitCode::OK : ExitCode::NOT_SAVED;
}

}  // namespace spectrail::app
