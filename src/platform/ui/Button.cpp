// Button: listener bookkeeping and the click. The list is copied for the click because a
// listener may add, remove or clear listeners, or close the panel the button sits on.
// Input routing (which button a tap hits, keyboard focus) is ButtonInput's.
#include "platform/ui/Button.h"

#include <algorithm>

#include "platform/engine/Object.h"

namespace platform::ui {

int Button::AddListener(Listener listener) {
    if (!listener) return 0;
    listeners_.push_back({nextId_, std::move(listener)});
    return nextId_++;
}

void Button::RemoveListener(int id) {
    std::erase_if(listeners_, [id](const Entry& e) { return e.id == id; });
}

bool Button::Registered(int id) const {
    return std::any_of(listeners_.begin(), listeners_.end(), [id](const Entry& e) { return e.id == id; });
}

bool Button::Click() {
    if (!interactable_ || !GetObject().ActiveInHierarchy() || GetObject().IsDestroyed()) return false;
    // A listener may change the list (or leave the scene): run from a copy, and skip the ones
    // removed meanwhile.
    const std::vector<Entry> due = listeners_;
    for (const Entry& entry : due) {
        if (Registered(entry.id)) entry.run();
    }
    return true;
}

void Button::Hold() {
    if (++holds_ == 1 && hold_) hold_(true);
}

void Button::Release() {
    if (holds_ == 0) return;
    if (--holds_ == 0 && hold_) hold_(false);
}

}  // namespace platform::ui
