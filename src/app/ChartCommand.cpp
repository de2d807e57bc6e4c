/*
 * Turns the command's words into game options, plays the song headless and prints its notes as
 * they spawn. All words are checked before the game is opened, so a mistyped option ends with the
 * usage exit code and no chart lines on stdout.
 */
#include "app/ChartCommand.h"

#include <cstdio>
#include <set>

#include "app/ChartPrinter.h"
#include "app/CommandLine.h"
#include "app/ExitCode.h"
#include "app/GameRun.h"
#include "app/ScheduledPause.h"

namespace spectrail::app {

std::string ChartCommand::Usage() {
    return std::string("usage: spectrail chart FILE [--difficulty NAME] [--fps N] [--pause AT:SECONDS] ") +
           ChartOptions::USAGE;
}

int ChartCommand::Run(const std::vector<std::string>& args) {
    std::set<std::string> valued = ChartOptions::Names();
    valued.insert({"difficulty", "fps", "pause"});
    CommandLine cl(args, valued, {});
    HeadlessGameOptions options;
    std::string error = cl.Error();
    // An absent --fps also returns true and leaves the default in place, so the range check below
    // covers both cases.
    if (cl.Ok() && !cl.Number("fps", options.fps)) error = cl.Error();
    if (error.empty() && !HeadlessGame::ValidFps(options.fps)) error = HeadlessGame::FPS_RANGE;
    // The order matters: the chart options are read only once there is no earlier error and
    // exactly one file. A wrong file count sets no message itself, hence the fallback inside.
    if (!error.empty() || cl.Positional().size() != 1 || !options.chart.Read(cl, error)) {
        if (error.empty()) error = "one song file, please";
        std::fprintf(stderr, "%s\n%s\n", error.c_str(), Usage().c_str());
        return ExitCode::BAD_WORDS;
    }
    if (auto p = cl.Value("pause")) {
        ScheduledPause pause;
        if (!ScheduledPause::Parse(*p, pause, error)) {
            std::fprintf(stderr, "%s\n%s\n", error.c_str(), Usage().c_str());
            return ExitCode::BAD_WORDS;
        }
        options.pause = pause;
    }
    if (auto d = cl.Value("difficulty"); d && !HeadlessGame::ParseDifficulty(*d, options.difficulty)) {
        std::fprintf(stderr, "unknown difficulty '%s' (BABY, EASY, MEDIUM, HARD, EXPERT)\n", d->c_str());
        return ExitCode::BAD_WORDS;
    }
    options.file = cl.Positional()[0];
    GameRun run;
    if (const int code = run.Open(DataFolderRequest{std::nullopt, true}, options); code != ExitCode::OK) return code;
    HeadlessGame& game = run.Game();
    ChartPrinter printer;
    // The printer looks through the callback while the game runs; it remembers notes already seen,
    // so one printer must serve the whole run.
    game.Run([&] { printer.Look(game.GetEngine()); });
    std::fflush(stdout);
    return ExitCode::OK;
}

}  // namespace spectrail::app
