// ModalLayer: while one of its dialogs is open (active), the buttons of every canvas drawn
// beneath that dialog's canvas cannot be pressed, by pointer or by keyboard and pad focus, so a
// dialog over a screen keeps the player in the dialog, whoever built the screen. Buttons it
// switched off are switched back on when the dialog closes; others are left as they are.
// Depends on the engine's objects, ui::Canvas and ui::Button; draws nothing.
#pragma once

#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"

namespace platform {
class Object;
}

namespace platform::ui {

class Button;

class ModalLayer : public Behaviour {
public:
    std::vector<Ref<Object>> panels;  // the dialogs, each on (or under) a canvas of its own

    void Update() override { Apply(); }
    void OnDestroy() override { Restore(); }
    // Sets the buttons beneath to match the dialogs now.
    void Apply();
    bool Blocking() const;

private:
    void Restore();
    // The sort order of the topmost open dialog's canvas; false when none is open.
    bool TopOrder(int& order) const;

    std::vector<Ref<Button>> switchedOff_;
};

}  // namespace platform::ui
