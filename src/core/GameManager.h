// GameManager: runs one game in the game scene: waits the start delay, starts lane input, the
// note generator and the difficulty, watches for the end of the song, ends the game with a
// closing cue, saves a better score, and loads the menu when asked to quit.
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
    float gameStartDelay = 2.0f;
    bool IsGameOVer = false;
    bool isGameActive = false;
    // Set when the game's better score could not be stored (a full disk, a read-only folder): the
    // front end tells the player instead of claiming a record that is not on disk.
    bool recordSaveFailed = false;

    static GameManager* I() { return _i.Get(); }

    void Awake() override;
    void Start() override;
    void Update() override;

    void Play();
    void StopGame();
    void GameOver();
    void QuitGame();

private:
    // This object's subscriptions, which end with it.
    std::vector<EventConnection> subscriptions_;
    platform::Coroutine StartDelay();
    void CheckGameOver();
    void I_OnGameOverEvent(GameEvents& sender, const GameEvents::EventArgs& e);
    void SaveMusicData();

    static platform::SingletonSlot<GameManager> _i;
};

}  // namespace spectrail
