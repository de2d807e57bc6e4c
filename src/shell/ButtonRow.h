// ButtonRow: the button-row logic under the menu's pickers (difficulty, chart style). A row is
// one button per choice, each with an Image whose colour says whether it is the chosen one: the
// chosen button keeps the colour the scene gave it, the others are faded. Depends on the engine's
// objects and the ui's Image; which choice is made, and where it is kept, is each picker's.
#pragma once

#include <cstddef>
#include <vector>

#include "platform/engine/Ref.h"
#include "platform/ui/Color.h"

namespace platform {
class Object;
}

namespace spectrail {

class ButtonRow {
public:
    using Buttons = std::vector<platform::Ref<platform::Object>>;

    // Each button's own colour as the scene made it; white for a button without an Image.
    static std::vector<platform::ui::Color> OwnColors(const Buttons& buttons);
    // `index` moved into the row (0 to its last button); 0 for a row without buttons.
    static int Clamp(int index, const Buttons& buttons);
    // Every button in its faded colour: `faded`[i], or its last colour for the buttons beyond
    // it. An empty list fades nothing.
    static void Fade(const Buttons& buttons, const std::vector<platform::ui::Color>& faded);
    // Button `i` back in its own colour, when the row knows one for it.
    static void Restore(const Buttons& buttons, size_t i, const std::vector<platform::ui::Color>& own);
    // Button `i`'s image in `color`; a button gone or without an Image is passed over.
    static void Paint(const Buttons& buttons, size_t i, const platform::ui::Color& color);
};

}  // namespace spectrail
