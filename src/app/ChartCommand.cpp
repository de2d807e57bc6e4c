#include "app/ChartCommand.h"

#include <cstdio>
#include <set>
#include <utility>

#include "app/CommandLine.h"
#include "app/ExitCode.h"
#include "app/GameRun.h"
#include "app/JsonWriter.h"
#include "app/ScheduledPause.h"
#include "audio/JAudio.h"
#include "audio/LevelGenerater.h"
#include "core/GameSettings.h"
#include "core/NoteComponents.h"
#include "platform/ecs/EntityManager.h"
#include "platform/ecs/World.h"

namespace spectrail::app {

namespace {

// Every frame, the notes not seen before are the ones spawned since the last look.
class ChartPrinter {
public:
    void Look(platform::Engine& engine) {
        auto* world = engine.GetServices().Get<platform::ecs::World>();
        LevelGenerater* generator = LevelGenerater::I();
        if (!world || !generator || !generator->JAudio()) return;
        const double audibleStart = AudibleStart(engine, *generator->JAudio());
        world->Manager().ForEach<const NoteTag, const NoteBeatTimeComponent, const NoteIndexComponent>(
            [&](platform::ecs::Entity e, const NoteTag&, const NoteBeatTimeComponent& beat,
                const NoteIndexComponent& lane) {
                if (!seen_.insert({e.index, e.version}).second) return;
                json_.Begin();
                json_.Key("beat");
                json_.Number(static_cast<float>(static_cast<double>(beat.Value) - audibleStart));
                json_.Key("lane");
                json_.Integer(lane.Value);
                json_.End();
                std::printf("%s\n", json_.Text().c_str());
            });
    }

private:
    // The real time at which the audible copy's first sample plays: the analysed copy began
    // (now - its position) and the audible one follows a pre-render delay later.
    static double AudibleStart(platform::Engine& engine, JAudio& analyser) {
        const double now = engine.GetTime().RealtimeSinceStartupDouble();
        const double renderPos = analyser.renderAudioSource ? analyser.renderAudioSource->Source().Time() : 0.0;
        GameSettings* settings = GameSettings::Instance();
        const double pre = settings ? settings->GetPreRederSettings() : 1.0;
        return now - renderPos + pre;
    }

    std::set<std::pair<uint32_t, uint32_t>> seen_;
    JsonWriter json_;
};

}  // namespace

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
    if (cl.Ok() && !cl.Number("fps", options.fps)) error = cl.Error();
    if (error.empty() && !HeadlessGame::ValidFps(options.fps)) error = HeadlessGame::FPS_RANGE;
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
    game.Run([&] { printer.Look(game.GetEngine()); });
    std::fflush(stdout);
    return ExitCode::OK;
}

}  // namespace spectrail::app
