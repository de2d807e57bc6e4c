// ModalLayer: while any of its panels is open (active), the buttons beneath it cannot be
// pressed, by pointer or by keyboard and pad focus, so a dialog over a list keeps the player
// in the dialog. Depends on the engine's objects and ui::Button; draws nothing.
#pragma once

#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"

namespace platform {
class Object;
}

namespace platform::ui {

class ModalLayer : public Behaviour {
public:
    std::vector<Ref<Object>> panels;   // the dialogs of this layer
    std::vector<Ref<Object>> beneath;  // the screens whose buttons they cover

    void Update() override { Apply(); }
    // Sets the buttons beneath to match the panels now (also called by whoever opens a panel,
    // so the very next frame's input already sees it).
    void Apply();
    bool Blocking() const;
};

}  // namespace platform::ui
