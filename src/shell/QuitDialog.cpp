/*
 * Escape, polled each frame, and the window's close request both lead to Show, which opens the
 * question. Whether it is open is read from the dialog object itself, so no separate flag can
 * disagree with it. Yes ends the app and No only hides the panel.
 */
#include "shell/QuitDialog.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Object.h"

namespace spectrail {

void QuitDialog::Start() {
    // From now on the window's close button asks here first.
    GetEngine().GetServices().Provide<platform::CloseGuard>(this);
}

void QuitDialog::OnDestroy() {
    platform::Services& services = GetEngine().GetServices();
    // Withdraws only its own registration, so a guard provided later by another object stays in
    // place.
    if (services.Get<platform::CloseGuard>() == this) services.Provide<platform::CloseGuard>(nullptr);
}

void QuitDialog::Update() {
    if (!GetEngine().GetInput().GetKeyDown(platform::Key::Escape)) return;
    // Escape on the question itself is No: backing out never quits.
    if (Shown()) {
        No();
        return;
    }
    // One press closes one panel, the first active one in list order.
    for (const platform::Ref<platform::Object>& panel : escapeClosesFirst) {
        if (panel && panel->ActiveSelf()) {
            panel->SetActive(false);
            return;
        }
    }
    Show();
}

void QuitDialog::Show() {
    if (!canQuit) return;
    if (platform::Object* panel = dialog.Get()) panel->SetActive(true);
}

void QuitDialog::Hide() {
    if (platform::Object* panel = dialog.Get()) panel->SetActive(false);
}

void QuitDialog::Yes() {
    platform::Log::Write("Quitting at the player's request");
    GetEngine().Quit();
}

void QuitDialog::No() { Hide(); }

bool QuitDialog::Shown() const {
    const platform::Object* panel = dialog.Get();
    return panel && panel->ActiveSelf();
}

}  // namespace spectrail
