// ChartStylePicker: the chart style choice beside the difficulty picker (Classic, Tuned), kept
// in the player's settings file. The chosen button keeps its own colour, the other is faded,
// as the difficulty buttons are. Depends on GameSettings, which holds the player's settings.
#pragma once

#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"
#include "platform/ui/Color.h"

namespace platform {
class Object;
}

namespace spectrail {

class ChartStylePicker : public platform::Behaviour {
public:
    // One button per style, in the settings' order (0 Classic, 1 Tuned), each with an Image.
    std::vector<platform::Ref<platform::Object>> btn;
    platform::ui::Color fadeColor{0.3f, 0.3f, 0.35f, 1.0f};

    void Awake() override;
    void Start() override;
    void SetStyle(int index);
    int Selected() const { return selected_; }

private:
    std::vector<platform::ui::Color> ownColor_;
    int selected_ = 0;
};

}  // namespace spectrail
