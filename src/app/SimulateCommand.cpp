/*
 * Plays one whole game without a window and reports its result. The words are parsed into game
 * options, GameRun opens the data folder and the game with them, and a callback passed to the
 * game's Run gathers what has to be read while it plays. The figures are then printed as JSON or
 * as a panel, and the exit code tells bad words, a failure to open, a scene that never started and
 * an unsaved record apart.
 */
#include "app/SimulateCommand.h"

#include <cstdio>
#include <set>

#include "app/Autoplay.h"
#include "app/CommandLine.h"
#include "app/ExitCode.h"
#include "app/GameOptions.h"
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
    GameOptions shared;
};

// On false `error` holds the text to print and `out` may be partly filled, so the caller must drop
// it. The shared options go first and write into out.game; the frame rate and the pause are added
// after.
bool Parse(const std::vector<std::string>& args, Parsed& out, std::string& error) {
    std::set<std::string> valued = GameOptions::Valued();
    valued.insert("fps");
    CommandLine cl(args, valued, GameOptions::Flags());
    if (!out.shared.Read(cl, out.game, error)) return false;
    // Stands when --fps is not given.
    double fps = 60.0;
    if (!cl.Number("fps", fps)) {
        error = cl.Error();
        return false;
    }
    if (!HeadlessGame::ValidFps(fps)) {
        error = HeadlessGame::FPS_RANGE;
        return false;
    }
    out.game.fps = fps;
    out.game.pause = out.shared.pause;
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
            // The cast picks the pools out of all components, so no scene object has to be known
            // by name.
            if (auto* pool = dynamic_cast<PopupPool*>(component.get())) {
                pool->onPlay = [](std::string_view text) {
                    // A string_view need not end in a zero byte, so the length is passed along
                    // with the pointer.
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
    const DataFolderRequest folder{parsed.shared.dataDir, true,
                                   parsed.shared.dataDir ? DataFolderSession::BATCH_WAIT : std::chrono::seconds(0)};
    GameRun run;
    // Without --autoplay the perfect player takes the run.
    const Autoplay::Mode robot = parsed.shared.mode.value_or(Autoplay::Mode::Perfect);
    if (const int code = run.Open(folder, parsed.game, robot, parsed.shared.combo); code != ExitCode::OK) return code;
    HeadlessGame& game = run.Game();
    // What the run's figures say is what the game said when it ended.
    int totalNote = 0;
    bool echoing = false;
    game.Run([&] {
        // The pools are hooked once, at the first call that finds PlayerData. With --json they are
        // left alone, so that no pop-up text mixes with the JSON on standard output.
        if (!echoing && !parsed.shared.json && PlayerData::Instance()) {
            EchoPopups(game.GetEngine());
            echoing = true;
        }
        // Copied at each call while a generator exists, so the last count seen is still there for
        // the report after the run.
        if (LevelGenerater* g = LevelGenerater::I()) totalNote = g->TotalNote();
    });
    PlayerData* stats = PlayerData::Instance();
    if (!stats) {
        std::fprintf(stderr, "The game scene did not start\n");
        return ExitCode::UNUSABLE;
    }
    // A better score that did not reach the disk is no record: say so, and fail the run.
    const bool saved = GameReport::RecordSaved();
    if (parsed.shared.json) {
        PrintJson(*stats, totalNote, saved);
    } else {
        GameReport::PrintPanel(game.GetEngine());
    }
    std::fflush(stdout);
    return saved ? ExitCode::OK : ExitCode::NOT_SAVED;
}

}  // namespace spectrail::app
