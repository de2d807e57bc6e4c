// GameOver: the result panel of the game scene. Show fills in the run's score, difficulty and
// accuracy, best streak and best combo score and the song's name, and pulses the new-record
// badge when the run beat the song's stored best. Depends on PlayerData, GameSettings,
// GameAssets, the tween manager and AdMobManager, which may open an interstitial over the
// panel. Leaves out the layout.
#pragma once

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
    platform::tween::Ease newRecordType = platform::tween::Ease::Shake;
    platform::Ref<platform::Object> newRecord;
    // Seconds per leg of the pulse, and the uniform scale the badge pulses toward.
    float newRecordTimeLength = 1.0f;
    float newRecordScale = 1.0f;

    void Show();
    void Hide();

    // The panel's lines in display order (song, score, accuracy, streak, combo), for the
    // headless front end; a missing label reads as an empty line.
    std::vector<std::string> Lines() const;

private:
    void HideBadge();
    void PulseBadge(platform::Object& badge);
    static std::string DifficultyName();

    platform::tween::TweenHandle pulse_;
    glm::vec3 badgeRestScale_{1.0f};
};

}  // namespace spectrail
