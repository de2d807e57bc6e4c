// GameSettings: the player's choices that outlive a scene: the difficulty, what each
// difficulty stands for (note speed, analysis interval, pre-render delay) and the song list's
// sort order. One object for the whole run of the app. It also carries the player's saved
// settings (PlayerSettings), the one part that is read from and written to a file.
#pragma once

#include <cstdint>

#include <glm/vec2.hpp>

#include "core/PlayerSettings.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"
#include "platform/engine/SingletonSlot.h"

namespace spectrail {

class GameSettings : public platform::Behaviour {
public:
    enum class Diff : int32_t { BABY = 0, EASY = 1, MEDIUM = 2, HARD = 3, EXPERT = 4 };

    // x = note speed in distance units per second, y = beat delay (analysis interval) in seconds.
    glm::vec2 baby{0.0f, 0.0f};
    glm::vec2 easy{0.0f, 0.0f};
    glm::vec2 medium{0.0f, 0.0f};
    glm::vec2 hard{0.0f, 0.0f};
    glm::vec2 expert{0.0f, 0.0f};
    int sortItemType = 0;
    Diff diff = Diff::MEDIUM;
    float babyPreRenderDelay = 1.0f;
    float easyPreRenderDelay = 1.0f;
    float mediumPreRenderDelay = 1.0f;
    float hardPreRenderDelay = 1.0f;
    float expertPreRenderDelay = 1.0f;

    int SortItemType = 0;
    bool SortItemDescend = false;
    Diff Difficulity = Diff::MEDIUM;

    // The settings object, or nothing when none has been made yet.
    static GameSettings* Instance() { return _i.Get(); }

    void Awake() override;
    void SetDiff(int diffIndex);
    // Applies the current difficulty's pair to the note generator and its analyser.
    void SetupLevel();
    float GetPreRederSettings() const;

    // The tuning pair of the current difficulty (any value outside EASY..EXPERT counts as BABY).
    glm::vec2 CurrentPair() const;
    static const char* DiffName(Diff diff);

    // The player's saved settings (offsets, volumes, window mode, chart style), which live as
    // long as this object: the whole run of the app.
    PlayerSettings& Player() { return player_; }
    const PlayerSettings& Player() const { return player_; }

private:
    PlayerSettings player_;
    static platform::SingletonSlot<GameSettings> _i;
};

}  // namespace spectrail
