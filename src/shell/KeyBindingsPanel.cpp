// KeyBindingsPanel: listening for the next key, and the captions of what each action is bound to.
#include "shell/KeyBindingsPanel.h"

#include "core/GameSettings.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Input.h"
#include "platform/engine/Object.h"

namespace spectrail {

namespace {

using Action = PlayerSettings::Action;

constexpr const char* PAD_PREFIX = "Pad ";

std::string Caption(const std::string& name) { return name.empty() ? "none" : name; }

}  // namespace

void KeyBindingsPanel::Start() { Refresh(); }

void KeyBindingsPanel::Show() {
    if (platform::Object* p = panel.Get()) p->SetActive(true);
    listening_ = -1;
    Refresh();
}

void KeyBindingsPanel::Hide() {
    listening_ = -1;
    if (platform::Object* p = panel.Get()) p->SetActive(false);
}

bool KeyBindingsPanel::Shown() const {
    const platform::Object* p = panel.Get();
    return p && p->ActiveSelf();
}

void KeyBindingsPanel::Listen(Action action) {
    listening_ = static_cast<int>(action);
    armed_ = false;
    Refresh();
}

void KeyBindingsPanel::Bind(PlayerSettings& player, Action action, const std::string& name) {
    PlayerSettings::Binding binding = player.Bound(action);
    if (name.rfind(PAD_PREFIX, 0) == 0) {
        binding.pad = name;
    } else {
        binding.key = name;
    }
    player.SetBinding(action, binding);
}

void KeyBindingsPanel::Update() {
    if (listening_ < 0) return;
    // Closed by Escape or Close while waiting: nothing is bound.
    if (!Shown()) {
        listening_ = -1;
        return;
    }
    // The frame that started listening may hold the Return or pad A that pressed the button.
    if (!armed_) {
        armed_ = true;
        return;
    }
    const platform::Input& input = GetEngine().GetInput();
    if (input.NamedKeysDown().empty()) return;
    const std::string name = input.NamedKeysDown().front();
    const int action = listening_;
    listening_ = -1;
    // Escape (and a pad's Back) give up: they stay the way out of every panel.
    if (name != "Escape" && name != "Pad back") {
        if (GameSettings* settings = GameSettings::Instance())
            Bind(settings->Player(), static_cast<Action>(action), name);
    }
    Refresh();
}

void KeyBindingsPanel::Refresh() {
    const GameSettings* settings = GameSettings::Instance();
    for (int i = 0; i < PlayerSettings::ACTIONS; ++i) {
        const PlayerSettings::Binding b = settings ? settings->Player().Bound(static_cast<Action>(i))
                                                   : PlayerSettings::DefaultBinding(static_cast<Action>(i));
        const bool asking = i == listening_;
        if (platform::ui::Text* key = keyTexts[i].Get()) key->SetText(asking ? "Press a key" : Caption(b.key));
        if (platform::ui::Text* pad = padTexts[i].Get()) pad->SetText(asking ? "or a button" : Caption(b.pad));
    }
}

}  // namespace spectrail
