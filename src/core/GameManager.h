// GameManager: runs one game in the game scene: waits the start delay, starts lane input, the
// note generator and the difficulty, watches for the end of the song, ends the game with a
// closing cue, saves a better score (into the song's record, and its best at the difficulty
// into the song's bests), and loads the menu when asked to quit or the game again on a retry.
#pragma once

#include <vector>

#include "core/EventConnection.h"
#include "core/GameEvents.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"
#include "platform/engine/SingletonSlot.h"

namespace spectrail {

class GameManager : public platform::Behaviour {
public:
    int mainMenuIndex = 1;
    // The game scene itself, loaded afresh for a retry.
    int gameSceneIndex = 2;
    float gameStartDelay = 2.0f;
    bool IsGameOVer = false;
    bool isGameActive = false;
    // Set when the game's better score could not be stored (a full disk, a read-only folder): the
    // front end tells the player instead of claiming a record that is not on disk.
    bool recordSaveFailed = false;
    // The song's best score at the chosen difficulty when this game began (-1: none yet); the
    // result's new-record badge compares with it. Read when the scene starts.
    int difficultyBest = -1;

    static GameManager* I() { return _i.Get(); }

    void Awake() override;
    void Start() override;
    void Update() override;

    void Play();
    void StopGame();
    void GameOver();
    void QuitGame();
    // The same song at the same difficulty again, from its start: the game stops (nothing of it
    // is saved, as when quitting mid-song; a finished game has saved already) and a fresh game
    // scene loads with the chosen song and difficulty, which outlive the scene.
    void RetryGame();

private:
    // This object's subscriptions, which end with it.
    std::vector<EventConnection> subscriptions_;
    platform::Coroutine StartDelay();
    void CheckGameOver();
    void I_OnGameOverEvent(GameEvents& sender, const GameEvents::EventArgs& e);
    void SaveMusicData();
    // The game's score into the song's bests at its difficulty, when it beats the one there.
    void SaveDifficultyBest();

    static platform::SingletonSlot<GameManager> _i;
};

}  // namespace spectrail
