// GameCommand: the player's own data folder (or --data), a real-time host with a window, the
// app's scenes and the settings object, and the frame loop. Leaves out the game's rules: the
// scenes hold them.
#include "app/GameCommand.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/Autoplay.h"
#include "app/ChartPrinter.h"
#include "app/CommandLine.h"
#include "app/DataFolderSession.h"
#include "app/ExitCode.h"
#include "app/GameReport.h"
#include "app/HeadlessGame.h"
#include "app/JsonWriter.h"
#include "app/LibraryReport.h"
#include "app/StreamingThreshold.h"
#include "app/WindowOptions.h"
#include "audio/LevelGenerater.h"
#include "core/GameManager.h"
#include "core/GameSettings.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/host/BrowserPage.h"
#include "platform/host/FrameLoop.h"
#include "platform/host/Host.h"
#include "platform/media/AddedFiles.h"
#include "platform/media/MediaLibrary.h"
#include "platform/media/MusicFolders.h"
#include "platform/media/StoragePermission.h"
#include "platform/storage/DataFolder.h"
#include "platform/storage/FileSystem.h"
#include "platform/ui/WidgetRects.h"
#include "scenes/SceneIndex.h"
#include "scenes/Scenes.h"
#include "scoring/PlayerData.h"

namespace spectrail::app {

namespace {

constexpr const char* USAGE =
    "usage: spectrail [--data DIR] [--music DIR]... [--window WxH] [--fullscreen] [--touch] [--stats]"
    " [--autoplay perfect|idle|random] [--difficulty NAME] [--chart-log] [--widget-rects FILE]";

// F12: the frame as the player sees it, numbered so that earlier pictures are kept.
void SaveScreenshotOnF12(platform::host::Host& host, int& taken) {
    if (!host.GetEngine().GetInput().GetKeyDown(platform::Key::F12)) return;
    const std::string folder = platform::storage::DataFolder::Path() + "screenshots/";
    if (!platform::storage::FileSystem::CreateDirectories(folder)) {
        platform::Log::Write("Cannot make the screenshot folder " + folder);
        return;
    }
    const std::string path = folder + "spectrail-" + std::to_string(++taken) + ".png";
    host.RequestScreenshot(path);
    platform::Log::Write("Screenshot: " + path);
}

// `--stats`: what the frames cost, and how far apart they came while the music folders were
// being read (a scan must never cost the player a frame).
class FrameWatch {
public:
    void Frame(bool scanning) {
        const auto now = std::chrono::steady_clock::now();
        if (scanning && had_) {
            scanIntervalsMs_.push_back(std::chrono::duration<float, std::milli>(now - last_).count());
        }
        last_ = now;
        had_ = true;
    }
    void Write(const platform::host::FrameStats& frames) const {
        JsonWriter w;
        w.Begin();
        GameReport::WriteFrameWork(w, frames);
        w.Key("scanFrames");
        w.Integer(static_cast<int64_t>(scanIntervalsMs_.size()));
        w.Key("scanFrameIntervalP50Ms");
        w.Number(platform::host::FrameStats::PercentileOf(scanIntervalsMs_, 50.0));
        w.Key("scanFrameIntervalP99Ms");
        w.Number(platform::host::FrameStats::PercentileOf(scanIntervalsMs_, 99.0));
        w.Key("scanFrameIntervalMaxMs");
        w.Number(platform::host::FrameStats::PercentileOf(scanIntervalsMs_, 100.0));
        w.End();
        std::printf("%s\n", w.Text().c_str());
    }

private:
    std::chrono::steady_clock::time_point last_;
    bool had_ = false;
    std::vector<float> scanIntervalsMs_;
};

// Each game the player starts and ends, told to the page: the result as `simulate --json`
// gives it and, with --stats, the frames' cost as `play --stats` gives it, plus how far the
// game clock ended from the samples played.
class GameEnds {
public:
    explicit GameEnds(bool stats) : stats_(stats) {}
    void AfterFrame(platform::host::Host& host) {
        GameManager* gm = GameManager::I();
        if (gm && gm->isGameActive) started_ = true;
        if (LevelGenerater* g = LevelGenerater::I()) totalNote_ = g->TotalNote();
        const bool over = gm && started_ && (gm->IsGameOVer || !gm->isGameActive);
        if (over && !reported_) Report(host);
        reported_ = over;
        if (!gm) started_ = false;
    }

private:
    void Report(platform::host::Host& host) {
        PlayerData* stats = PlayerData::Instance();
        if (!stats) return;
        JsonWriter w;
        w.Begin();
        GameReport::WriteFigures(w, *stats, totalNote_, GameReport::RecordSaved());
        if (stats_) {
            GameReport::WriteFrameWork(w, host.Stats());
            w.Key("outputLatencyMs");
            w.Number(host.GetMixer().OutputLatency() * 1000.0);
            w.Key("renderer");
            w.String(host.GetRenderer().Name());
            double ahead = 0.0;
            if (host.ClockAheadOfSound(ahead)) {
                w.Key("clockVsSamplesMs");
                w.Number(ahead * 1000.0);
            }
        }
        w.End();
        platform::host::BrowserPage::Report(w.Text());
        started_ = false;
    }

    bool stats_;
    bool started_ = false;
    bool reported_ = false;
    int totalNote_ = 0;
};

// Each scene as it starts, told to the page ({"scene": "Menu"}), so its tests know when to tap.
class SceneReports {
public:
    void AfterFrame(const platform::Engine& engine) {
        const int scene = engine.ActiveScene();
        if (scene == last_) return;
        last_ = scene;
        JsonWriter w;
        w.Begin();
        w.Key("scene");
        w.String(Name(scene));
        w.End();
        platform::host::BrowserPage::Report(w.Text());
    }

private:
    static const char* Name(int scene) {
        switch (scene) {
            case SPLASH_SCENE:
                return "Splash";
            case MENU_SCENE:
                return "Menu";
            case GAME_SCENE:
                return "Game";
            case CALIBRATION_SCENE:
                return "Calibration";
            default:
                return "None";
        }
    }
    int last_ = -1;
};

// --widget-rects FILE: where every shown widget is, rewritten a few times a second (whole, through
// a rename), so a window test can check a screen's layout after it drove the real window.
class WidgetDump {
public:
    explicit WidgetDump(std::string path) : path_(std::move(path)) {}
    void AfterFrame(platform::Engine& engine) {
        if (++frames_ % 10 != 0) return;
        std::string error;
        if (!platform::storage::FileSystem::WriteTextAtomic(path_, platform::ui::WidgetRects::AllJson(engine),
                                                            &error) &&
            !failed_) {
            platform::Log::Write("The widget rectangles could not be written to " + path_ + ": " + error);
            failed_ = true;
        }
    }

private:
    std::string path_;
    int frames_ = 0;
    bool failed_ = false;
};

// What the windowed game keeps between frames. The library goes before the host.
struct WindowedGame {
    DataFolderSession session;
    std::unique_ptr<platform::host::Host> host;
    std::unique_ptr<platform::media::MediaLibrary> library;
    std::unique_ptr<Autoplay> robot;
    std::optional<GameEnds> ends;
    SceneReports scenes;
    // After each scan, the songs it found, for the page's tests.
    LibraryReport libraryReport;
    // --chart-log: every game's notes as `spectrail chart` prints them.
    std::optional<ChartPrinter> chart;
    std::optional<WidgetDump> widgets;
    FrameWatch watch;
    int screenshots = 0;
};

bool HasDisplay() {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}) {
        const char* value = std::getenv(name);
        if (value && *value) return true;
    }
    return false;
}

}  // namespace

std::string GameCommand::Usage() { return USAGE; }

int GameCommand::Run(const std::vector<std::string>& args) {
    CommandLine cl(args, {"data", "window", "music", "autoplay", "difficulty", "widget-rects"},
                   {"fullscreen", "touch", "stats", "chart-log"}, {"music"});
    platform::host::HostOptions options;
    options.headless = false;
    options.streamAfterSeconds = StreamingThreshold::FromEnvironment();
    options.endOnStopSignal = true;
    options.window = WindowOptions::ForGame(cl.Has("fullscreen"));
    if (!cl.Ok() || !cl.Positional().empty() || !cl.NotEmpty("music")) {
        std::fprintf(stderr, "%s\n%s\n", cl.Ok() ? "no file here: pick songs in the menu" : cl.Error().c_str(), USAGE);
        return ExitCode::BAD_WORDS;
    }
    if (auto w = cl.Value("window"); w && !WindowOptions::ParseSize(*w, options.window)) {
        std::fprintf(stderr, "--window needs WIDTHxHEIGHT between 160 and 8192, not '%s'\n%s\n", w->c_str(), USAGE);
        return ExitCode::BAD_WORDS;
    }
    std::optional<Autoplay::Mode> robot;
    if (auto a = cl.Value("autoplay")) {
        Autoplay::Mode mode;
        if (!Autoplay::ParseMode(*a, mode)) {
            std::fprintf(stderr, "--autoplay needs perfect, idle or random, not '%s'\n%s\n", a->c_str(), USAGE);
            return ExitCode::BAD_WORDS;
        }
        robot = mode;
    }
    // The menu's difficulty for this run (a test's page asks for one); the picker still changes it.
    std::optional<GameSettings::Diff> difficulty;
    if (auto d = cl.Value("difficulty")) {
        GameSettings::Diff diff;
        if (!HeadlessGame::ParseDifficulty(*d, diff)) {
            std::fprintf(stderr, "unknown difficulty '%s' (BABY, EASY, MEDIUM, HARD, EXPERT)\n%s\n", d->c_str(), USAGE);
            return ExitCode::BAD_WORDS;
        }
        difficulty = diff;
    }
    // Everything the frames need lives on the heap the frame loop owns: in the browser the
    // loop outlives this function's stack.
    auto game = std::make_shared<WindowedGame>();
    // The player's game keeps its records in the player's own folder, and only one copy runs on it.
    if (const int code = game->session.Open({cl.Value("data"), false, std::chrono::milliseconds(0)});
        code != ExitCode::OK) {
        return code;
    }
    // With no display named, SDL would fall back to drawing off screen: a game nobody sees that
    // never ends. A chosen video driver (a test's dummy) is the caller's business.
    if (!HasDisplay()) {
        std::fprintf(stderr, "Spectrail needs a display to open its window (DISPLAY is not set)\n");
        return ExitCode::NO_DISPLAY;
    }
    // The renderer's own reason for a missing window goes to the log file only: the player reads
    // one line that says what to do.
    platform::Log::SetEcho(false);
    game->host = std::make_unique<platform::host::Host>(options);
    platform::Log::SetEcho(true);
    platform::host::Host& host = *game->host;
    // Without a display the game would run unseen and never end: say so and stop.
    if (std::string(host.GetRenderer().Name()) == "null") {
        std::fprintf(stderr, "Spectrail needs a display to open its window (is DISPLAY set?)\n");
        return ExitCode::NO_DISPLAY;
    }
    platform::Engine& engine = host.GetEngine();
    // The cues and the calibration's click are only heard: made at the card's rate.
    Scenes::Register(engine, host.GetMixer().SampleRate());
    GameSettings& settings = Scenes::CreateSettings(engine);
    if (difficulty) settings.SetDiff(static_cast<int>(*difficulty));
    // A phone's browser plays by touch from the start.
    if (cl.Has("touch") || platform::host::BrowserPage::IsTouchDevice()) settings.Player().OverrideTouchControls(true);
    // The media index the album browser lists: named folders replace the player's music folder,
    // and the folders the settings file adds are read either way.
    const std::vector<std::string> folders =
        platform::media::MusicFolders::Choose(cl.Values("music"), settings.Player().MusicFolders());
    game->library = std::make_unique<platform::media::MediaLibrary>(
        platform::storage::DataFolder::Path(), folders, platform::media::MusicFolders::Bundled("spectrail"));
    platform::media::MediaLibrary& library = *game->library;
    engine.GetServices().Provide<platform::media::MediaLibrary>(&library);
    // Bring the index up to date in the background: the songs that ship with the game always,
    // the player's folders once the player has allowed it.
    library.StartScan(platform::media::StoragePermission::Granted());
    if (robot) {
        game->robot = std::make_unique<Autoplay>(*robot, 1);
        game->robot->Attach(engine);
    }
    game->ends.emplace(cl.Has("stats"));
    if (cl.Has("chart-log")) game->chart.emplace();
    if (auto file = cl.Value("widget-rects")) game->widgets.emplace(*file);
    engine.LoadSceneNow(Scenes::FIRST_SCENE);
    platform::host::FrameLoop::Run([game] {
        if (game->host->GetEngine().QuitRequested()) return false;
        // Songs the page copied in: read them, and the lists show them once read.
        if (!game->library->Scanning() && platform::media::AddedFiles::TakeCount() > 0) game->library->StartScan(true);
        game->host->Step();
        game->watch.Frame(game->library->Scanning());
        game->ends->AfterFrame(*game->host);
        game->scenes.AfterFrame(game->host->GetEngine());
        // The desktop has no page to tell: its scans cost no extra query.
        if (platform::host::BrowserPage::HasPage()) game->libraryReport.AfterFrame(*game->library);
        if (game->chart) game->chart->Look(game->host->GetEngine());
        if (game->widgets) game->widgets->AfterFrame(game->host->GetEngine());
        SaveScreenshotOnF12(*game->host, game->screenshots);
        return true;
    });
    // The library goes before the host: nothing may find it once the loop is over.
    engine.GetServices().Provide<platform::media::MediaLibrary>(nullptr);
    library.Wait();
    if (cl.Has("stats")) game->watch.Write(host.Stats());
    return ExitCode::OK;
}

}  // namespace spectrail::app
