#include "app/PlayCommand.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <optional>

#include "app/Autoplay.h"
#include "app/ChartOptions.h"
#include "app/CommandLine.h"
#include "app/ExitCode.h"
#include "app/GameOptions.h"
#include "app/GameReport.h"
#include "app/GameRun.h"
#include "app/JsonWriter.h"
#include "app/ScheduledPause.h"
#include "app/WindowOptions.h"
#include "audio/LevelGenerater.h"
#include "core/GameManager.h"
#include "input/PlayerInputHandler.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/PauseSwitch.h"
#include "platform/engine/RealText.h"
#include "presentation/NoteFeedback.h"
#include "scoring/PlayerData.h"

namespace spectrail::app {

namespace {

constexpr const char* USAGE =
    "usage: spectrail play FILE [--difficulty NAME] [--autoplay perfect|idle|random] [--seed N] [--combo] [--json]\n"
    "                      [--stats] [--screenshot SECONDS:PATH]... [--window WxH] [--fullscreen] [--touch]\n"
    "                      [--pause AT:SECONDS] [--data DIR] [--trace] [--style classic|tuned] [--offset-ms N]\n"
    "  --screenshot end:PATH  writes the picture one second after the result panel opened";

// How long after the result panel opens the "end" screenshot is taken: its lines are in and
// the badge has begun to pulse.
constexpr double END_SHOT_DELAY = 1.0;

struct Shot {
    std::optional<double> at;  // seconds since the scene started; none: after the result panel
    std::string path;
    bool taken = false;
};

struct Parsed {
    HeadlessGameOptions game;
    GameOptions shared;  // its pause is pressed at the game's real time, held on the wall clock
    bool stats = false;
    bool trace = false;
    std::vector<Shot> shots;
};

bool ParseSeconds(const std::string& text, double& out) {
    return platform::RealText::Parse(text, out) && std::isfinite(out) && out >= 0.0;
}

// --screenshot may be given many times, each with its own moment, so it is read here and not
// by CommandLine.
bool TakeShots(std::vector<std::string>& words, std::vector<Shot>& shots, std::string& error) {
    std::vector<std::string> rest;
    for (size_t i = 0; i < words.size(); ++i) {
        if (words[i] != "--screenshot") {
            rest.push_back(words[i]);
            continue;
        }
        const std::string value = i + 1 < words.size() ? words[++i] : "";
        const size_t colon = value.find(':');
        Shot shot;
        double at = 0.0;
        if (colon == std::string::npos || colon + 1 == value.size()) {
            error = "--screenshot needs SECONDS:PATH or end:PATH, not '" + value + "'";
            return false;
        }
        const std::string when = value.substr(0, colon);
        shot.path = value.substr(colon + 1);
        if (when != "end") {
            if (!ParseSeconds(when, at)) {
                error = "--screenshot needs SECONDS:PATH or end:PATH, not '" + value + "'";
                return false;
            }
            shot.at = at;
        }
        shots.push_back(shot);
    }
    words = rest;
    return true;
}

bool Parse(std::vector<std::string> args, Parsed& out, std::string& error) {
    if (!TakeShots(args, out.shots, error)) return false;
    std::set<std::string> valued = GameOptions::Valued();
    valued.insert("window");
    std::set<std::string> flags = GameOptions::Flags();
    flags.insert({"stats", "fullscreen", "touch", "trace"});
    CommandLine cl(args, valued, flags);
    if (!out.shared.Read(cl, out.game, error)) return false;
    out.game.realTime = true;
    out.game.window = WindowOptions::ForGame(cl.Has("fullscreen"));
    out.game.touch = cl.Has("touch");
    out.stats = cl.Has("stats");
    out.trace = cl.Has("trace");
    if (auto w = cl.Value("window"); w && !WindowOptions::ParseSize(*w, out.game.window)) {
        error = "--window needs WIDTHxHEIGHT between 160 and 8192, not '" + *w + "'";
        return false;
    }
    return true;
}

// What the game said when it ended: taken at game over, before the frames that follow it (the
// end screenshot's second, the player looking at the panel, a way back to the menu).
struct Ending {
    JsonWriter json;
    std::vector<std::string> panel;
    bool saved = true;
};

std::optional<Ending> TakeEnding(platform::Engine& engine, int totalNote) {
    PlayerData* stats = PlayerData::Instance();
    if (!stats) return std::nullopt;
    Ending e;
    e.saved = GameReport::RecordSaved();
    e.json.Begin();
    GameReport::WriteFigures(e.json, *stats, totalNote, e.saved);
    e.panel = GameReport::PanelLines(engine);
    return e;
}

void AddStats(JsonWriter& w, platform::host::Host& host) {
    GameReport::WriteFrameWork(w, host.Stats());
    w.Key("outputLatencyMs");
    w.Number(host.GetMixer().OutputLatency() * 1000.0);
    w.Key("renderer");
    w.String(host.GetRenderer().Name());
}

// `--trace`: one JSON line whenever what the player sees changes in a way a script can check:
// the game starts, the marker changes lane, a note is judged (its lane, hit or miss, as its mark
// shows on screen), the game pauses or resumes, the game ends, and a retry begins a new game.
class Trace {
public:
    explicit Trace(bool on) : on_(on) {}
    void Tick(platform::Engine& engine, double since) {
        if (!on_) return;
        if (engine.SceneLoads() != scene_) NewScene(engine, since);
        GameManager* gm = GameManager::I();
        if (gm && gm->isGameActive && !started_) {
            started_ = true;
            Line(since, "\"event\": \"start\"");
        }
        if (PlayerInputHandler* input = PlayerInputHandler::I(); input && input->CurrentTrack != lane_) {
            lane_ = input->CurrentTrack;
            Line(since, "\"event\": \"lane\", \"lane\": " + std::to_string(lane_));
        }
        if (const NoteFeedback* feedback = NoteFeedback::Instance()) {
            const auto& judged = feedback->Judgements();
            for (; judged_ < judged.size(); ++judged_) {
                Line(since, std::string("\"event\": \"") + (judged[judged_].hit ? "hit" : "miss") +
                                "\", \"lane\": " + std::to_string(judged[judged_].lane));
            }
        }
        auto* pause = engine.GetServices().Get<platform::PauseSwitch>();
        if (const bool paused = pause && pause->IsPaused(); paused != paused_) {
            paused_ = paused;
            Line(since, paused ? "\"event\": \"pause\"" : "\"event\": \"resume\"");
        }
        // Over at the song's end, or stopped early by a finish.
        if (gm && (gm->IsGameOVer || (started_ && !gm->isGameActive)) && !over_) {
            over_ = true;
            Line(since, "\"event\": \"over\"");
        }
    }

private:
    // A scene loaded after the first game's is a retry: its game is traced from its start.
    void NewScene(platform::Engine& engine, double since) {
        if (scene_ != 0) Line(since, "\"event\": \"retry\"");
        scene_ = engine.SceneLoads();
        started_ = over_ = false;
        lane_ = -1;
        judged_ = 0;
    }
    void Line(double since, const std::string& body) {
        std::printf("{\"t\": %.3f, %s}\n", since, body.c_str());
        std::fflush(stdout);
    }
    bool on_;
    bool started_ = false;
    bool paused_ = false;
    bool over_ = false;
    int lane_ = -1;
    int scene_ = 0;
    size_t judged_ = 0;
};

double WallSeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

}  // namespace

std::string PlayCommand::Usage() { return USAGE; }

int PlayCommand::Run(const std::vector<std::string>& args) {
    Parsed parsed;
    std::string error;
    if (!Parse(args, parsed, error)) {
        std::fprintf(stderr, "%s\n%s\n", error.c_str(), USAGE);
        return ExitCode::BAD_WORDS;
    }
    // A player's game keeps its records; a robot's run plays in a throwaway folder unless told.
    const DataFolderRequest folder{parsed.shared.dataDir, parsed.shared.mode.has_value(), std::chrono::seconds(0)};
    GameRun run;
    const GameOptions& shared = parsed.shared;
    if (const int code = run.Open(folder, parsed.game, shared.mode, shared.combo); code != ExitCode::OK) return code;
    HeadlessGame& game = run.Game();
    platform::Engine& engine = game.GetEngine();
    platform::host::Host& host = game.GetHost();
    Trace trace(parsed.trace);
    int totalNote = 0;
    game.Start();
    // Wall time, not the game's clock: a pause stops the game's clock, not the screenshots'.
    const double started = WallSeconds();
    // When the result panel opened (wall seconds since the start), once it has.
    bool panelOpen = false;
    double panelOpenedAt = 0.0;
    std::optional<Ending> ending;
    const bool nobodyToWaitFor = parsed.shared.mode.has_value() || host.GetRenderer().Name() == std::string("null");
    int scene = engine.SceneLoads();
    while (!engine.QuitRequested()) {
        const double since = WallSeconds() - started;
        for (Shot& shot : parsed.shots) {
            const bool due = shot.at ? since >= *shot.at : panelOpen && since >= panelOpenedAt + END_SHOT_DELAY;
            if (!shot.taken && due) {
                host.RequestScreenshot(shot.path);
                shot.taken = true;
            }
        }
        host.Step();
        // The game's own clock says when to pause, as in simulate; the wall clock how long.
        if (parsed.shared.pause) {
            parsed.shared.pause->AfterFrame(host, engine.GetTime().RealtimeSinceStartupDouble(), WallSeconds());
        }
        trace.Tick(engine, WallSeconds() - started);
        // A retry: what is reported at the end is the game played last.
        if (engine.SceneLoads() != scene) {
            scene = engine.SceneLoads();
            panelOpen = false;
            ending.reset();
        }
        if (LevelGenerater* g = LevelGenerater::I()) totalNote = g->TotalNote();
        if (!panelOpen && game.Over()) {
            panelOpen = true;
            panelOpenedAt = WallSeconds() - started;
            ending = TakeEnding(engine, totalNote);
        }
        const bool shotsPending =
            std::any_of(parsed.shots.begin(), parsed.shots.end(), [](const Shot& s) { return !s.taken && !s.at; });
        if (panelOpen && nobodyToWaitFor && !shotsPending) break;
    }
    // Closed before the end: the figures so far.
    if (!ending) ending = TakeEnding(engine, totalNote);
    if (!ending) {
        std::fprintf(stderr, "The game scene did not start\n");
        return ExitCode::UNUSABLE;
    }
    if (parsed.shared.json) {
        if (parsed.stats) AddStats(ending->json, host);
        ending->json.End();
        std::printf("%s\n", ending->json.Text().c_str());
    } else {
        for (const std::string& line : ending->panel) std::printf("%s\n", line.c_str());
    }
    std::fflush(stdout);
    return ending->saved ? ExitCode::OK : ExitCode::NOT_SAVED;
}

}  // namespace spectrail::app
