// KeyBindingsPanel: the options' Keys panel, where the player gives lean left, lean right,
// combo and pause a keyboard key and a pad button of their own. A press of a key's button waits
// for the next key or pad button (Escape gives up) and stores it in the settings file at once.
// Depends on GameSettings (the player's settings) and the engine's named keys; the panel's
// objects are the scene's.
#pragma once

#include <string>

#include "core/PlayerSettings.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"
#include "platform/ui/Text.h"

namespace platform {
class Object;
}

namespace spectrail {

class KeyBindingsPanel : public platform::Behaviour {
public:
    platform::Ref<platform::Object> panel;
    // Each action's two captions: its key's name and its pad button's.
    platform::Ref<platform::ui::Text> keyTexts[PlayerSettings::ACTIONS];
    platform::Ref<platform::ui::Text> padTexts[PlayerSettings::ACTIONS];

    void Start() override;
    void Update() override;

    void Show();
    void Hide();
    bool Shown() const;
    // Waits for the action's new key or button; the caption asks for it meanwhile.
    void Listen(PlayerSettings::Action action);
    bool Listening() const { return listening_ >= 0; }
    // Stores a key or button name for the action: "Pad ..." names go to the pad's slot.
    static void Bind(PlayerSettings& player, PlayerSettings::Action action, const std::string& name);

private:
    void Refresh();

    int listening_ = -1;
    bool armed_ = false;  // the press that started listening is not the key to bind
};

}  // namespace spectrail
