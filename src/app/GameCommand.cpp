// GameCommand: the player's own data folder (or --data), a real-time host with a window, the
// app's scenes and the settings object, and the frame loop. Leaves out the game's rules: the
// scenes hold them.
#include "app/GameCommand.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/DataFolderSession.h"
#include "app/WindowOptions.h"
#include "app/ExitCode.h"
#include "app/GameReport.h"
#include "app/JsonWriter.h"
#include "app/StreamingThreshold.h"
#include "core/GameSettings.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/host/Host.h"
#include "platform/media/MediaLibrary.h"
#include "platform/media/MusicFolders.h"
#include "platform/media/StoragePermission.h"
#include "platform/storage/DataFolder.h"
#include "platform/storage/FileSystem.h"
#include "scenes/SceneIndex.h"
#include "scenes/Scenes.h"

namespace spectrail::app {

namespace {

constexpr const char* USAGE =
    "usage: spectrail [--data DIR] [--music DIR]... [--window WxH] [--fullscreen] [--touch] [--stats]";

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
    CommandLine cl(args, {"data", "window", "music"}, {"fullscreen", "touch", "stats"}, {"music"});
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
    // The player's game keeps its records in the player's own folder, and only one copy runs on it.
    DataFolderSession session;
    if (const int code = session.Open({cl.Value("data"), false, std::chrono::milliseconds(0)}); code != ExitCode::OK) {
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
    platform::host::Host host(options);
    platform::Log::SetEcho(true);
    // Without a display the game would run unseen and never end: say so and stop.
    if (std::string(host.GetRenderer().Name()) == "null") {
        std::fprintf(stderr, "Spectrail needs a display to open its window (is DISPLAY set?)\n");
        return ExitCode::NO_DISPLAY;
    }
    platform::Engine& engine = host.GetEngine();
    Scenes::Register(engine, options.sampleRate);
    GameSettings& settings = Scenes::CreateSettings(engine);
    if (cl.Has("touch")) settings.Player().OverrideTouchControls(true);
    // The media index the album browser lists: named folders replace the player's music folder,
    // and the folders the settings file adds are read either way.
    const std::vector<std::string> folders =
        platform::media::MusicFolders::Choose(cl.Values("music"), settings.Player().MusicFolders());
    platform::media::MediaLibrary library(platform::storage::DataFolder::Path(), folders,
                                          platform::media::MusicFolders::Bundled("spectrail"));
    engine.GetServices().Provide<platform::media::MediaLibrary>(&library);
    // Bring the index up to date in the background: the songs that ship with the game always,
    // the player's folders once the player has allowed it.
    library.StartScan(platform::media::StoragePermission::Granted());
    engine.LoadSceneNow(Scenes::FIRST_SCENE);
    int screenshots = 0;
    FrameWatch watch;
    while (!engine.QuitRequested()) {
        host.Step();
        watch.Frame(library.Scanning());
        SaveScreenshotOnF12(host, screenshots);
    }
    // The library goes before the host: nothing may find it once the loop is over.
    engine.GetServices().Provide<platform::media::MediaLibrary>(nullptr);
    library.Wait();
    if (cl.Has("stats")) watch.Write(host.Stats());
    return ExitCode::OK;
}

}  // namespace spectrail::app
