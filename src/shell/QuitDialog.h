// QuitDialog: asks before the app closes. Escape (the phone's back key) and the window's close
// button open the dialog once no panel is left to close; Yes quits, No (or Escape) closes it. While it is up, it guards
// the window's close button through the engine's CloseGuard service. The dialog panel is the scene's.
#pragma once

#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/CloseGuard.h"
#include "platform/engine/Ref.h"

namespace platform {
class Object;
}

namespace spectrail {

class QuitDialog : public platform::Behaviour, public platform::CloseGuard {
public:
    // Expected inactive when the scene starts.
    platform::Ref<platform::Object> dialog;
    // Panels over the menu (options) that Escape closes first: while one is open, Escape
    // closes it instead of opening the dialog.
    std::vector<platform::Ref<platform::Object>> escapeClosesFirst;
    // False where the app cannot quit (a web page: leaving is the browser's, and a Yes would
    // lead nowhere): Escape (the browser's back) then only closes the panels, and the question
    // is never asked.
    bool canQuit = true;

    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void OnCloseRequested() override { Show(); }

    void Show();
    void Hide();
    void Yes();
    void No();
    bool Shown() const;
};

}  // namespace spectrail
