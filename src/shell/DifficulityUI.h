// DifficulityUI: the difficulty picker, one button per difficulty in the order BABY to
// EXPERT. The chosen button keeps its own colour, the others take their faded colour, and
// the choice goes to GameSettings, which outlives the menu. Depends on GameSettings; the
// buttons and colours are the scene's.
#pragma once

#include <vector>

#include "core/GameSettings.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"
#include "platform/ui/Color.h"

namespace platform {
class Object;
}

namespace spectrail {

class DifficulityUI : public platform::Behaviour {
public:
    // Each has an Image whose colour shows whether it is the chosen one.
    std::vector<platform::Ref<platform::Object>> btn;
    // When shorter than btn, its last colour serves the remaining buttons.
    std::vector<platform::ui::Color> fadeBtnColor;
    // Filled when the object is created, from each button's image.
    std::vector<platform::ui::Color> btnOldColor;
    platform::Ref<GameSettings> gameDifficulity;

    void Awake() override;
    void Start() override;
    void SetDiff(int index);

private:
    void fadeButton();
};

}  // namespace spectrail
