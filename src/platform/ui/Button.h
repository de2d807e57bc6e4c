// Button: an on-screen control with a list of click listeners. Input (a tap, a mouse click)
// or a scene calls Click; the listeners run in the order they were added. It draws nothing;
// its look is an Image or Text on the same object.
#pragma once

#include <cstddef>
#include <functional>
#include <vector>

#include "platform/engine/Component.h"

namespace platform::ui {

class Button : public Component {
public:
    using Listener = std::function<void()>;

    // Returns an id for RemoveListener. An empty listener is ignored (id 0).
    int AddListener(Listener listener);
    void RemoveListener(int id);
    void RemoveAllListeners() { listeners_.clear(); }
    std::size_t ListenerCount() const { return listeners_.size(); }

    // Runs the listeners when the button is interactable and its object active; returns whether
    // it did. Listeners added during a click first run on the next; removed ones no longer run.
    bool Click();

    void SetInteractable(bool interactable) { interactable_ = interactable; }
    bool Interactable() const { return interactable_; }

private:
    struct Entry {
        int id;
        Listener run;
    };
    bool Registered(int id) const;

    std::vector<Entry> listeners_;
    int nextId_ = 1;
    bool interactable_ = true;
};

}  // namespace platform::ui
