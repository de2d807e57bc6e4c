// The flow of one game: the start delay, the start, the end half a second before the song
// does, the closing cue, saving a better score, and quitting.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "audio/JAudio.h"
#include "audio/LevelGenerater.h"
#include "core/CuePlayer.h"
#include "core/GameAssets.h"
#include "core/GameManager.h"
#include "core/GameSettings.h"
#include "core/MusicData.h"
#include "core/MusicDataManager.h"
#include "input/PlayerInputHandler.h"
#include "platform/storage/DataFolder.h"
#include "platform/storage/FileSystem.h"
#include "platform/storage/TempFolder.h"
#include "scenes/SceneIndex.h"
#include "scenes/Scenes.h"
#include "scoring/PlayerData.h"
#include "support/HostFixture.h"

using namespace spectrail;

namespace {

struct StartWatch : platform::Behaviour {
    float speedAtStart = -1.0f;
    int starts = 0, stops = 0, overs = 0;
    void I_OnGameStartEvent(GameEvents&, const GameEvents::EventArgs&) {
        ++starts;
        speedAtStart = LevelGenerater::I()->NoteSpeed();
    }
    void I_OnGameStopEvent(GameEvents&, const GameEvents::EventArgs&) { ++stops; }
    void I_OnGameOverEvent(GameEvents&, const GameEvents::EventArgs&) { ++overs; }
};

struct GameManagerTest : spectrail::testing::HostFixture {
    TempFolder data;
    std::shared_ptr<MusicData> record;
    StartWatch* watch = nullptr;
    std::vector<EventConnection> subscriptions;

    GameManagerTest() {
        platform::storage::DataFolder::Set(data.Path());
        Scenes::Register(engine, host.GetMixer().SampleRate());
        Scenes::CreateSettings(engine).SetDiff(3);
        CuePlayer::ClearHistory();
    }
    // A song of `seconds` (a quiet tone, or silence), its record with `best`, and the game scene.
    void StartScene(float seconds, int best = -1, float amplitude = 0.0f) {
        const int rate = host.GetMixer().SampleRate();
        std::vector<float> samples(static_cast<size_t>(seconds * static_cast<float>(rate)));
        for (size_t i = 0; i < samples.size(); ++i) samples[i] = amplitude * std::sin(0.05f * static_cast<float>(i));
        StartSceneWith(samples, seconds, best);
    }
    // A click (a 10 ms burst of a bright tone) every `spacing` seconds to the very end, so that
    // notes are still on their way when the game ends.
    void StartClickScene(float seconds, float spacing) {
        const int rate = host.GetMixer().SampleRate();
        std::vector<float> samples(static_cast<size_t>(seconds * static_cast<float>(rate)));
        const size_t every = static_cast<size_t>(spacing * static_cast<float>(rate));
        const size_t burst = static_cast<size_t>(rate / 100);
        for (size_t i = 0; i < samples.size(); ++i) {
            if (i % every < burst) samples[i] = 0.8f * std::sin(0.9f * static_cast<float>(i));
        }
        StartSceneWith(samples, seconds, -1);
    }
    void StartSceneWith(const std::vector<float>& samples, float seconds, int best) {
        const int rate = host.GetMixer().SampleRate();
        GameAssets::I()->Music = platform::audio::AudioClip::FromSamples(samples, 1, rate, "song.wav");
        record = MusicData::NewSong(data.Path() + "song.wav", seconds, "");
        record->song_score = best;
        GameAssets::I()->MusicData = record;
        engine.LoadSceneNow(GAME_SCENE);
        watch = &Make<StartWatch>("watch");
        GameEvents& bus = *GameEvents::I();
        subscriptions.push_back(bus.OnGameStartEvent.Subscribe<&StartWatch::I_OnGameStartEvent>(watch));
        subscriptions.push_back(bus.OnGameStopEvent.Subscribe<&StartWatch::I_OnGameStopEvent>(watch));
        subscriptions.push_back(bus.OnGameOverEvent.Subscribe<&StartWatch::I_OnGameOverEvent>(watch));
    }
    bool Cued(const std::string& prefix) const {
        const auto& h = CuePlayer::History();
        return std::any_of(h.begin(), h.end(),
                           [&](const CuePlayer::Played& p) { return p.clip.rfind(prefix, 0) == 0; });
    }
    std::string RecordFile() const { return MusicDataManager::SONGS_FOLDER() + "song.wav.json"; }
    std::string ReadRecord() const {
        std::string text;
        platform::storage::FileSystem::ReadText(RecordFile(), text);
        return text;
    }
};

}  // namespace

TEST_F(GameManagerTest, StartsAfterTheDelayWithTheDifficultyApplied) {
    StartScene(10.0f);
    Frames(120);
    EXPECT_FALSE(GameManager::I()->isGameActive);
    Frames(2);
    EXPECT_TRUE(GameManager::I()->isGameActive);
    EXPECT_TRUE(platform::Log::Contains("GAME IS STARTING..."));
    EXPECT_EQ(watch->starts, 1);
    EXPECT_EQ(watch->speedAtStart, GameSettings::Instance()->hard.x);  // SetupLevel ran before GameStart
}

TEST_F(GameManagerTest, EndsHalfASecondBeforeTheSongWithTheCrowd) {
    StartScene(6.0f);
    auto* player = [&] {
        Frames(1);
        return LevelGenerater::I()->JAudio()->PlayerAudioSource();
    }();
    float lastPlaying = 0.0f;  // the audible copy's position in the last frame before the end
    while (!GameManager::I()->IsGameOVer && Now() < 30.0f) {
        lastPlaying = player->Time();
        Frames(1);
    }
    ASSERT_TRUE(GameManager::I()->IsGameOVer);
    EXPECT_LT(lastPlaying, 5.5f);
    EXPECT_GE(lastPlaying, 5.5f - 1.5f / 60.0f);
    EXPECT_TRUE(Cued("crowd"));
    EXPECT_FALSE(Cued("zub_sudden_death"));
    EXPECT_EQ(watch->stops, 1);
    EXPECT_EQ(watch->overs, 1);
    EXPECT_TRUE(platform::Log::Contains("GAME IS STOPED!"));
}

TEST_F(GameManagerTest, CutShortGetsSuddenDeathAndASecondGameOverAnotherCue) {
    StartScene(30.0f);
    Frames(400);
    GameManager::I()->GameOver();
    EXPECT_TRUE(Cued("zub_sudden_death"));
    EXPECT_FALSE(GameManager::I()->isGameActive);
    CuePlayer::ClearHistory();
    GameManager::I()->GameOver();
    EXPECT_EQ(CuePlayer::History().size(), 1u);  // a closing cue again
    EXPECT_EQ(watch->stops, 1);                  // but no second stop
    EXPECT_EQ(watch->overs, 2);
}

TEST_F(GameManagerTest, BetterScoreIsSavedAndAnEqualOneLeavesTheFileAlone) {
    StartScene(30.0f, 500);
    MusicDataManager::SaveSong(*record, true);
    const std::string before = ReadRecord();
    Frames(130);
    PlayerData::Instance()->SetScore(500);
    GameManager::I()->GameOver();
    EXPECT_EQ(ReadRecord(), before);

    StartScene(30.0f, 500);
    Frames(130);
    PlayerData::Instance()->TotalHit = 1;
    PlayerData::Instance()->SetScore(501);
    GameManager::I()->GameOver();
    auto saved = MusicData::FromJson(ReadRecord());
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->song_score, 501);
    EXPECT_EQ(saved->song_percent, PlayerData::Instance()->Rate());
}

// Another save since the record was loaded (an earlier game of this copy, or another copy
// that owned the folder before) left a better score on disk: it must survive this game's end.
TEST_F(GameManagerTest, BetterScoreOnDiskSinceTheStartIsKept) {
    StartScene(30.0f, -1);
    MusicData stored = *record;
    stored.song_score = 900;
    stored.song_percent = 90.0f;
    ASSERT_TRUE(MusicDataManager::SaveSong(stored, true));
    const std::string before = ReadRecord();
    Frames(130);
    PlayerData::Instance()->TotalHit = 1;
    PlayerData::Instance()->SetScore(500);
    GameManager::I()->GameOver();
    EXPECT_EQ(ReadRecord(), before);
    EXPECT_EQ(record->song_score, 900);  // what the song list shows next is what is stored
    EXPECT_EQ(record->song_percent, 90.0f);
    EXPECT_FALSE(GameManager::I()->recordSaveFailed);

    StartScene(30.0f, -1);
    Frames(130);
    PlayerData::Instance()->TotalHit = 1;
    PlayerData::Instance()->SetScore(901);
    GameManager::I()->GameOver();
    EXPECT_EQ(MusicData::FromJson(ReadRecord()).value().song_score, 901);
}

TEST_F(GameManagerTest, SaveThatCannotBeStoredIsFlagged) {
    StartScene(30.0f, -1);
    Frames(130);
    // The data folder is a file: no record can be stored below it.
    platform::storage::DataFolder::Set(data.Write("not-a-folder", ""));
    PlayerData::Instance()->TotalHit = 1;
    PlayerData::Instance()->SetScore(500);
    GameManager::I()->GameOver();
    EXPECT_TRUE(GameManager::I()->recordSaveFailed);
}

TEST_F(GameManagerTest, QuitDuringTheStartDelayLoadsTheMenuAndNeverPlays) {
    StartScene(10.0f);
    Frames(30);
    GameManager::I()->QuitGame();
    Frames(200);
    EXPECT_EQ(engine.ActiveScene(), MENU_SCENE);
    EXPECT_EQ(GameManager::I(), nullptr);
    EXPECT_FALSE(platform::Log::Contains("GAME IS STARTING..."));
}

TEST_F(GameManagerTest, ASongShorterThanHalfASecondEndsOnTheFirstFrameAfterPlay) {
    StartScene(0.3f);
    Frames(121);
    ASSERT_TRUE(GameManager::I()->isGameActive || GameManager::I()->IsGameOVer);
    Frames(1);
    EXPECT_TRUE(GameManager::I()->IsGameOVer);
}

TEST_F(GameManagerTest, ASilentSongPlaysToTheEndWithoutNotes) {
    StartScene(8.0f);
    while (!GameManager::I()->IsGameOVer && Now() < 30.0f) Frames(1);
    EXPECT_TRUE(GameManager::I()->IsGameOVer);
    EXPECT_EQ(LevelGenerater::I()->TotalNote(), 0);
    EXPECT_EQ(PlayerData::Instance()->Score(), 0);
}

// The game ends half a second before the song with a pre-render delay's worth of notes still
// on the track. However long the scene runs on (the result panel, a screenshot, a player who
// reads it), the run's figures stay those of the moment it ended, and every judged note was
// counted: never more hits than notes.
TEST_F(GameManagerTest, NotesStillOnTheTrackAfterTheEndChangeNothing) {
    StartClickScene(8.0f, 0.3f);
    PlayerInputHandler* input = nullptr;
    while (!GameManager::I()->IsGameOVer && Now() < 30.0f) {
        input = PlayerInputHandler::I();
        input->PlayerBitBoard = 73 | 146 | 292;  // every lane armed: every judged note is a hit
        Frames(1);
    }
    ASSERT_TRUE(GameManager::I()->IsGameOVer);
    const PlayerData& stats = *PlayerData::Instance();
    const int notes = LevelGenerater::I()->TotalNote();
    ASSERT_GT(notes, 10);
    ASSERT_TRUE(LevelGenerater::I()->JAudio() != nullptr);
    const int hits = stats.TotalHit, score = stats.Score(), streak = stats.HigthestStreak;
    EXPECT_EQ(hits, notes);
    for (int f = 0; f < 180; ++f) {
        input->PlayerBitBoard = 73 | 146 | 292;
        Frames(1);
    }
    EXPECT_EQ(LevelGenerater::I()->TotalNote(), notes);
    EXPECT_EQ(stats.TotalHit, hits);
    EXPECT_EQ(stats.Score(), score);
    EXPECT_EQ(stats.HigthestStreak, streak);
    EXPECT_LE(stats.HitPercent(), 1.0f);
}
