// The calibration screen, played headless on the manual clock by a player who taps 60 ms after
// every click heard and every flash seen: both offsets are stored as 60 +- 5 ms in the settings
// file, and the next game's notes on our click track come that much later than without it;
// a visual offset draws the notes that much ahead of their judgement.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <vector>

#include "core/GameAssets.h"
#include "core/GameSettings.h"
#include "core/MusicData.h"
#include "core/NoteComponents.h"
#include "core/PlayerSettings.h"
#include "platform/audio/AudioClip.h"
#include "platform/ecs/Translation.h"
#include "platform/ecs/World.h"
#include "platform/engine/Log.h"
#include "platform/host/Host.h"
#include "platform/storage/DataFolder.h"
#include "platform/storage/TempFolder.h"
#include "presentation/CalibrationPanel.h"
#include "scenes/SceneIndex.h"
#include "scenes/Scenes.h"

using namespace spectrail;

namespace {

constexpr double LATE = 0.060;

// A fresh headless game with the data folder's settings, as at a start of the app.
struct App {
    platform::host::Host host{platform::host::HostOptions{}};
    platform::Engine& engine = host.GetEngine();
    explicit App(const std::string& folder) {
        platform::storage::DataFolder::Set(folder);
        Scenes::Register(engine, host.GetMixer().SampleRate());
        Scenes::CreateSettings(engine);
    }
};

// Calibrates with a player who is always LATE seconds after each cue.
void CalibrateLate(const std::string& folder) {
    App app(folder);
    app.engine.LoadSceneNow(CALIBRATION_SCENE);
    platform::Object* object = app.engine.Find("CalibrationPanel");
    ASSERT_NE(object, nullptr);
    auto* panel = object->GetComponent<CalibrationPanel>();
    size_t next = 0;
    CalibrationPanel::Phase phase = panel->CurrentPhase();
    app.engine.AddHook(platform::Engine::Stage::Input, [&] {
        if (panel->CurrentPhase() != phase) {
            phase = panel->CurrentPhase();
            next = 0;
        }
        const double now = app.engine.GetTime().RealtimeSinceStartupDouble();
        const auto& cues = panel->Cues();
        // The key goes down in the first frame after the player's moment, as a device reports it.
        const bool press = next < cues.size() && now >= cues[next] + LATE;
        app.engine.GetInput().SetKey(platform::Key::Space, press);
        if (press) ++next;
    });
    for (int frame = 0; frame < 60 * 60 && panel->CurrentPhase() != CalibrationPanel::Phase::Done; ++frame) {
        app.host.Step();
    }
    EXPECT_EQ(panel->CurrentPhase(), CalibrationPanel::Phase::Done);
}

// A game of our click track with nobody at the controls, 30 s of frames with the data folder's
// settings: `look` sees the engine and the notes' world after every frame once the world is
// there. False when the song could not be loaded.
template <class Look>
bool PlayClickTrack(const std::string& folder, Look look) {
    App app(folder);
    const std::string song = std::string(SPECTRAIL_SOURCE_DIR) + "/tests/fixtures/game/clicks_0.5s.mp3";
    auto clip = platform::audio::AudioClip::LoadFile(song, app.host.GetMixer().SampleRate());
    if (!clip) return false;
    GameAssets::I()->Music = clip;
    GameAssets::I()->MusicData = MusicData::NewSong(song, clip->Length(), "");
    app.engine.LoadSceneNow(GAME_SCENE);
    for (int frame = 0; frame < 60 * 30; ++frame) {
        app.host.Step();
        auto* world = app.engine.GetServices().Get<platform::ecs::World>();
        if (world) look(app.engine, *world);
    }
    return true;
}

// The beat times of the game's notes on our click track, in spawn order.
std::vector<float> NoteBeats(const std::string& folder) {
    std::map<uint32_t, float> beats;
    const bool played = PlayClickTrack(folder, [&](platform::Engine&, platform::ecs::World& world) {
        world.Manager().ForEach<const NoteTag, const NoteBeatTimeComponent>(
            [&](platform::ecs::Entity e, const NoteTag&, const NoteBeatTimeComponent& b) {
                beats.emplace((e.version << 20) ^ e.index, b.Value);
            });
    });
    if (!played) return {};
    std::vector<float> sorted;
    for (const auto& [key, beat] : beats) sorted.push_back(beat);
    std::sort(sorted.begin(), sorted.end());
    return sorted;
}

// How long after its beat time (when it is judged) each note of a game on the click track is
// first drawn at or past the player's plane (z <= 0), in seconds.
std::vector<float> CrossingsAfterBeat(const std::string& folder) {
    std::map<uint32_t, float> beats, crossed;
    const bool played = PlayClickTrack(folder, [&](platform::Engine& engine, platform::ecs::World& world) {
        const float now = engine.GetTime().RealtimeSinceStartup();
        // Nobody plays: every note is a miss, which keeps it on the track (without its tag)
        // after it is judged.
        world.Manager().ForEach<const NoteBeatTimeComponent, const platform::ecs::Translation>(
            [&](platform::ecs::Entity e, const NoteBeatTimeComponent& b, const platform::ecs::Translation& at) {
                const uint32_t key = (e.version << 20) ^ e.index;
                beats.emplace(key, b.Value);
                if (at.Value.z <= 0.0f) crossed.emplace(key, now);
            });
    });
    if (!played) return {};
    std::vector<float> late;
    for (const auto& [key, when] : crossed) late.push_back(when - beats.at(key));
    return late;
}

}  // namespace

// A player who sees the screen 60 ms late (or early) is shown each note crossing the
// player's plane that much before (or after) it is judged, so that it crosses in their eyes on
// time; with no visual offset a note crosses in the frame in which it is judged.
TEST(CalibrationSceneTest, NotesAreDrawnAheadOfTheirJudgementByTheVisualOffset) {
    platform::Log::SetEcho(false);
    for (const float visualMs : {0.0f, 60.0f, -45.0f}) {
        TempFolder folder;
        {
            PlayerSettings settings;
            settings.Load(folder.Path() + PlayerSettings::FILE_NAME);
            settings.SetVisualOffsetMs(visualMs);
        }
        const std::vector<float> late = CrossingsAfterBeat(folder.Path());
        ASSERT_GE(late.size(), 10u) << "visual offset " << visualMs;
        // Seen in the first frame at or past the plane: up to one frame after the moment itself.
        const float expected = -visualMs / 1000.0f;
        for (const float l : late) {
            EXPECT_GE(l, expected - 1e-3f) << "visual offset " << visualMs;
            EXPECT_LE(l, expected + 1.0f / 60.0f + 1e-3f) << "visual offset " << visualMs;
        }
    }
}

TEST(CalibrationSceneTest, TapsSixtyMsLateAreStoredAndMoveTheNextGamesNotes) {
    platform::Log::SetEcho(false);
    TempFolder plain;
    TempFolder calibrated;
    CalibrateLate(calibrated.Path());

    PlayerSettings stored;
    stored.Load(calibrated.Path() + PlayerSettings::FILE_NAME);
    EXPECT_NEAR(stored.AudioOffsetMs(), LATE * 1000.0, 5.0);
    EXPECT_NEAR(stored.VisualOffsetMs(), LATE * 1000.0, 5.0);

    const std::vector<float> before = NoteBeats(plain.Path());
    const std::vector<float> after = NoteBeats(calibrated.Path());
    ASSERT_GE(before.size(), 30u);
    ASSERT_EQ(before.size(), after.size());
    for (size_t i = 0; i < before.size(); ++i) {
        EXPECT_NEAR(after[i] - before[i], stored.AudioOffsetMs() / 1000.0f, 0.001f) << "note " << i;
    }
}
