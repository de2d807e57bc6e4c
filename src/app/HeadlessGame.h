// HeadlessGame: one whole game without a window or a sound card: the manual clock, the null
// audio device, the app's scenes, the chosen song and its record, from the game scene's
// first frame to the end of the song. `play` runs the very same game in real time instead,
// with the sound card and a window where there are some. A scheduled pause presses the engine's
// pause switch as a player would. The data folder is the caller's to open first
// (DataFolderSession); the record is read from and saved to whatever DataFolder points at.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "app/ChartOptions.h"
#include "app/ScheduledPause.h"
#include "core/GameSettings.h"
#include "platform/host/Host.h"

namespace spectrail::app {

struct HeadlessGameOptions {
    std::string file;
    GameSettings::Diff difficulty = GameSettings::Diff::MEDIUM;
    double fps = 60.0;
    uint64_t seed = 0;
    ChartOptions chart;  // style and offset for this run
    // `play`: the system clock, the sound card and a window (each when there is one) instead
    // of the manual clock and no devices.
    bool realTime = false;
    platform::render::RenderOptions window;
    // The on-screen side controls instead of the keys, for this run only (a touch screen).
    bool touch = false;
    std::optional<ScheduledPause> pause;
};

class HeadlessGame {
public:
    explicit HeadlessGame(HeadlessGameOptions options);
    ~HeadlessGame();

    // Decodes the song and readies the record; false (the reason logged) when the song is unusable.
    bool Load();
    // Loads the game scene and runs frames until the game is over (or the song could not
    // have gone on), calling `afterFrame` after each.
    template <class AfterFrame>
    void Run(AfterFrame afterFrame) {
        StartGame();
        while (!Finished()) {
            StepFrame();
            afterFrame();
        }
    }

    // For a caller that runs its own frames (`play` goes on after the game is over).
    void Start() { StartGame(); }
    bool Over() { return Finished(); }

    platform::host::Host& GetHost() { return *host_; }
    platform::Engine& GetEngine() { return host_->GetEngine(); }
    static bool ParseDifficulty(const std::string& name, GameSettings::Diff& out);
    // The frame rates a headless run takes (--fps): from a slow phone's to far past any display.
    static bool ValidFps(double fps) { return fps >= 10.0 && fps <= 1000.0; }
    static constexpr const char* FPS_RANGE = "--fps must lie between 10 and 1000";

private:
    void StartGame();
    bool Finished();
    // One frame, then the scheduled pause looked at.
    void StepFrame();
    double OwnSeconds() const;

    HeadlessGameOptions options_;
    std::unique_ptr<platform::host::Host> host_;
    double limit_ = 0.0;
    int64_t frames_ = 0;
    bool started_ = false;  // the game ran: its stopping afterwards ends the run
    // The game scene being watched (a retry loads a new one) and when it loaded.
    int scene_ = 0;
    double sceneStart_ = 0.0;
};

}  // namespace spectrail::app
