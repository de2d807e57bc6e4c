#include "core/GameManager.h"

#include "core/CuePlayer.h"
#include "core/GameAssets.h"
#include "core/GameSettings.h"
#include "core/LaneInput.h"
#include "core/LevelControl.h"
#include "core/MusicData.h"
#include "core/MusicDataManager.h"
#include "core/RunScore.h"
#include "core/SongBests.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Object.h"
#include "platform/storage/DateTime.h"

namespace spectrail {

namespace {
// The end-of-song check fires this long before the audible copy runs out.
constexpr float END_MARGIN = 0.5f;
// A game cut short before this share of the song gets the sudden-death cue.
constexpr float FULL_SONG_SHARE = 0.9f;
}  // namespace

platform::SingletonSlot<GameManager> GameManager::_i;

void GameManager::Awake() {
    if (!_i.Claim(*this)) return;
}

void GameManager::Start() {
    const GameSettings* settings = GameSettings::Instance();
    if (const auto& record = GameAssets::I()->MusicData; record && settings) {
        difficultyBest = SongBests::For(*record, settings->Difficulity).score;
    }
    StartCoroutine(StartDelay());
    subscriptions_.push_back(GameEvents::I()->OnGameOverEvent.Subscribe<&GameManager::I_OnGameOverEvent>(this));
}

platform::Coroutine GameManager::StartDelay() {
    co_await platform::WaitForSeconds{gameStartDelay};
    Play();
}

void GameManager::Update() { CheckGameOver(); }

void GameManager::Play() {
    if (!GameAssets::I()->Music || isGameActive) return;
    isGameActive = true;
    platform::Log::Write("GAME IS STARTING...");
    if (LaneInput* input = LaneInput::I()) input->EnablePlayerInput();
    if (LevelControl* generator = LevelControl::I()) generator->EnableLevelGenerater();
    if (GameSettings* settings = GameSettings::Instance()) settings->SetupLevel();
    GameEvents::GameStart();
}

void GameManager::CheckGameOver() {
    if (!isGameActive || IsGameOVer) return;
    LevelControl* generator = LevelControl::I();
    if (!generator || !generator->Playback()) return;
    auto* player = generator->Playback()->PlayerAudioSource();
    if (!player || !player->Clip()) return;
    // Ended: a streamed song whose file stopped reading ends where it stopped, even when that
    // was found only after the audible copy had passed the margin.
    if (player->Ended() || player->Time() >= player->Clip()->Length() - END_MARGIN) {
        IsGameOVer = true;
        GameOver();
    }
}

void GameManager::GameOver() {
    LevelControl* generator = LevelControl::I();
    const float progress = generator && generator->Playback() ? generator->Playback()->Progress() : 0.0f;
    if (!IsGameOVer && progress < FULL_SONG_SHARE) {
        CuePlayer::Play(GameAssets::I()->zub_sudden_death);
    } else {
        CuePlayer::Play(GameAssets::I()->Crowd());
    }
    StopGame();
    GameEvents::GameOver();
}

void GameManager::StopGame() {
    if (!isGameActive) return;
    isGameActive = false;
    platform::Log::Write("GAME IS STOPED!");
    if (LaneInput* input = LaneInput::I()) input->DisablePlayerInput();
    if (LevelControl* generator = LevelControl::I()) generator->DisableLevelGenerater();
    GameEvents::GameStop();
}

void GameManager::QuitGame() {
    StopGame();
    GetEngine().LoadScene(mainMenuIndex);
}

void GameManager::RetryGame() {
    StopGame();
    platform::Log::Write("Retrying the song");
    GetEngine().LoadScene(gameSceneIndex);
}

void GameManager::I_OnGameOverEvent(GameEvents&, const GameEvents::EventArgs&) {
    SaveMusicData();
    SaveDifficultyBest();
}

void GameManager::SaveDifficultyBest() {
    const auto& record = GameAssets::I()->MusicData;
    RunScore* stats = RunScore::I();
    const GameSettings* settings = GameSettings::Instance();
    if (!record || !stats || !settings) return;
    // Read fresh: another game may have stored a better one since this one began.
    SongBests bests = SongBests::Load(*record);
    if (!bests.Offer(settings->Difficulity, stats->Score(), stats->Rate(), platform::storage::DateTime::NowTicks())) {
        return;
    }
    if (!bests.Save(*record)) recordSaveFailed = true;
}

void GameManager::SaveMusicData() {
    const auto& record = GameAssets::I()->MusicData;
    RunScore* stats = RunScore::I();
    if (!record || !stats) return;
    // The stored best may have moved since the record was loaded; a better one on disk wins.
    if (const auto stored = MusicDataManager::ReadSong(*record);
        stored && stored->song_path == record->song_path && stored->song_score > record->song_score) {
        record->song_score = stored->song_score;
        record->song_percent = stored->song_percent;
    }
    if (stats->Score() > record->song_score) {
        record->song_score = stats->Score();
        record->song_percent = stats->Rate();
        recordSaveFailed = !MusicDataManager::SaveSong(*record, true);
    }
}

}  // namespace spectrail
