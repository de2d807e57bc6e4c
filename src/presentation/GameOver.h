// GameOver: the result panel of the game scene. Show fills in the run's score, difficulty and
// accuracy, its hits and misses, best streak and best combo score and the song's name, and
// pulses the new-record badge when the run beat the song's stored best at its difficulty. Once
// the panel has been in sight for a moment, AdMobManager may open an interstitial over it. R (a
// pad's right shoulder) plays the song again. Depends on PlayerData, NoteFeedback,
// GameManager, GameSettings, GameAssets, the tween manager and AdMobManager. Leaves out the
// layout.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"
#include "platform/tween/Ease.h"
#include "platform/tween/TweenHandle.h"
#include "platform/ui/Text.h"

namespace platform {
class Object;
}

namespace spectrail {

class GameOver : public platform::Behaviour {
public:
    platform::Ref<platform::ui::Text> songText;
    platform::Ref<platform::ui::Text> scoreText;
    platform::Ref<platform::ui::Text> accuracyText;
    platform::Ref<platform::ui::Text> streakText;
    platform::Ref<platform::ui::Text> comboText;
    // The run's hits and misses, beside the lines above.
    platform::Ref<platform::ui::Text> hitsText;
    platform::tween::Ease newRecordType = platform::tween::Ease::Shake;
    platform::Ref<platform::Object> newRecord;
    // Seconds per leg of the pulse, and the uniform scale the badge pulses toward.
    float newRecordTimeLength = 1.0f;
    float newRecordScale = 1.0f;
    // Seconds the panel is in sight before an interstitial may open over it: long enough to
    // read the score first.
    float adDelay = 2.0f;

    void Update() override;
    void Show();
    void Hide();

    // The panel's lines in display order (song, score, accuracy, streak, combo), for the
    // headless front end; a missing label reads as an empty line.
    std::vector<std::string> Lines() const;
    // Whether the badge shows: the run beat a best the song had at this difficulty.
    static bool BeatTheDifficultyBest();

private:
    void HideBadge();
    void PulseBadge(platform::Object& badge);
    static std::string DifficultyName();
    platform::Coroutine OfferAd();
    bool AdInSight();

    platform::tween::TweenHandle pulse_;
    glm::vec3 badgeRestScale_{1.0f};
    bool adOffered_ = false;
    int64_t adSeenFrame_ = -2;
};

}  // namespace spectrail
