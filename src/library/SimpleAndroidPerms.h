// SimpleAndroidPerms: asks the player whether the game may read their music folders. The
// answer is kept in the data folder (platform::media::StoragePermission); until it is yes,
// RequestPerms puts up the game's own consent dialog and returns at once. Depends on
// platform/media (permission, media library service) and platform/ui. Leaves out the dialog's
// layout: the scene builds its objects and hands them over.
#pragma once

#include <functional>
#include <string>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace platform {
class Object;
}

namespace spectrail {

class SimpleAndroidPerms : public platform::Behaviour {
public:
    // The dialog's root (inactive until asked), its message and its two answers.
    platform::Ref<platform::Object> dialog;
    platform::Ref<platform::ui::Text> messageText;
    platform::Ref<platform::ui::Button> yesButton;
    platform::Ref<platform::ui::Button> noButton;
    // What follows each answer: the menu opens the album browser on Yes, and on No says how to
    // add songs later. Empty ones are skipped.
    std::function<void()> onGranted;
    std::function<void()> onDeclined;

    // True when the player has already said yes. Otherwise shows the consent dialog and
    // returns false without waiting: the player asks again after answering.
    bool RequestPerms();

    // The dialog's answers. Yes also starts a scan of the player's folders, so the index is
    // filling by the time the player asks again.
    void Yes();
    void No();

    bool DialogShown() const;
    // "Spectrail would like to read the music in FOLDER", with the player's folders.
    static std::string Message();

    void Start() override;

private:
    void Answer(bool granted);
};

}  // namespace spectrail
