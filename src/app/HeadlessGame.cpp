#include "app/HeadlessGame.h"

#include <filesystem>

#include "app/StreamingThreshold.h"
#include "core/GameAssets.h"
#include "core/GameManager.h"
#include "core/MusicData.h"
#include "core/MusicDataManager.h"
#include "platform/engine/Log.h"
#include "platform/engine/SystemClock.h"
#include "scenes/SceneIndex.h"
#include "scenes/Scenes.h"

namespace spectrail::app {

namespace {

// The stored record of the song, or a new one with the values a newly added song gets.
std::shared_ptr<MusicData> RecordFor(const std::string& path, float length) {
    for (const std::shared_ptr<MusicData>& record : MusicDataManager::LoadSongs()) {
        if (record->song_path == path) return record;
    }
    return MusicData::NewSong(path, length, "");
}

// When the song's reads wait for its decoding worker, that worker may start with the load: the
// samples are the same, and the decoding runs while the file is measured and the game set up.
platform::audio::AudioClip::FirstCopy FirstCopyFor(const platform::audio::Mixer& mixer) {
    return mixer.GetStreamDecoding() == platform::audio::Mixer::StreamDecoding::AheadWaited
               ? platform::audio::AudioClip::FirstCopy::DecodedNow
               : platform::audio::AudioClip::FirstCopy::WhenPlayed;
}

}  // namespace

HeadlessGame::HeadlessGame(HeadlessGameOptions options) : options_(std::move(options)) {
    platform::host::HostOptions hostOptions;
    hostOptions.fps = options_.fps;
    hostOptions.headless = !options_.realTime;
    hostOptions.window = options_.window;
    hostOptions.streamAfterSeconds = StreamingThreshold::FromEnvironment();
    // The song decodes on a worker while the game's frames run here.
    hostOptions.decodeOnWorker = true;
    hostOptions.endOnStopSignal = true;
    host_ = std::make_unique<platform::host::Host>(hostOptions);
    GetEngine().GetRandom().Seed(options_.seed);
}

HeadlessGame::~HeadlessGame() { host_.reset(); }

bool HeadlessGame::ParseDifficulty(const std::string& name, GameSettings::Diff& out) {
    const GameSettings::Diff all[] = {GameSettings::Diff::BABY, GameSettings::Diff::EASY, GameSettings::Diff::MEDIUM,
                                      GameSettings::Diff::HARD, GameSettings::Diff::EXPERT};
    std::string upper = name;
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    for (auto d : all) {
        if (upper == GameSettings::DiffName(d)) {
            out = d;
            return true;
        }
    }
    return false;
}

bool HeadlessGame::Load() {
    platform::Engine& engine = GetEngine();
    const std::string path = std::filesystem::absolute(options_.file).lexically_normal().string();
    platform::audio::Mixer& mixer = host_->GetMixer();
    // Analysed at the clip rate and heard at the card's, each copy made once from the file: an
    // analysed copy made from the heard one would be resampled twice, and its notes would not be
    // the headless chart's on a card at another rate.
    std::string error;
    auto clip = platform::audio::AudioClip::LoadWithHeardCopy(path, mixer.ClipRate(), mixer.SampleRate(), error,
                                                              mixer.StreamAfterSeconds(), FirstCopyFor(mixer));
    if (!clip) {
        platform::Log::Write("Audio: cannot load \"" + path + "\": " + error);
        return false;
    }
    // Headless, nothing mixes the heard bus, so the cues are only named; `play` sounds them.
    Scenes::Register(engine, host_->GetMixer().SampleRate(),
                     options_.realTime ? GameAssetsTemplate::Cues::Heard : GameAssetsTemplate::Cues::Unheard);
    GameSettings& settings = Scenes::CreateSettings(engine);
    settings.SetDiff(static_cast<int>(options_.difficulty));
    options_.chart.Apply(settings.Player());
    if (options_.touch) settings.Player().OverrideTouchControls(true);
    GameAssets& assets = *GameAssets::I();
    assets.Music = clip;
    assets.MusicData = RecordFor(path, clip->Length());
    // However the game goes, it cannot outlast the start delays, the song and its look-ahead.
    limit_ = 30.0 + clip->Length();
    return true;
}

void HeadlessGame::StartGame() { GetEngine().LoadSceneNow(GAME_SCENE); }

void HeadlessGame::StepFrame() {
    host_->Step();
    ++frames_;
    if (options_.pause)
        options_.pause->AfterFrame(*host_, GetEngine().GetTime().RealtimeSinceStartupDouble(), OwnSeconds());
}

// The player's own time, which goes on while the game is paused.
double HeadlessGame::OwnSeconds() const {
    if (options_.realTime) return platform::SystemClock::Seconds();
    return static_cast<double>(frames_) / options_.fps;
}

bool HeadlessGame::Finished() {
    platform::Engine& engine = host_->GetEngine();
    // A retry is a new game: it runs from its own start delay to its own end.
    if (engine.SceneLoads() != scene_) {
        if (scene_ != 0) sceneStart_ = engine.GetTime().RealtimeSinceStartupDouble();
        scene_ = engine.SceneLoads();
        started_ = false;
    }
    GameManager* gm = GameManager::I();
    if (!gm || gm->IsGameOVer) return true;
    // A game that ran and stopped before its song's end (the finish button, the pause's Finish)
    // is over as well: its result panel is up.
    if (gm->isGameActive) {
        started_ = true;
    } else if (started_) {
        return true;
    }
    return engine.GetTime().RealtimeSinceStartupDouble() - sceneStart_ > limit_;
}

}  // namespace spectrail::app
