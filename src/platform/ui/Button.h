// Button: an on-screen control with a list of click listeners. Input (a tap, a mouse click)
// or a scene calls Click; the listeners run in the order they were added. A control that acts
// while it is held (a side control of the game) listens to its holds instead. It draws nothing;
// its look is an Image or Text on the same object. ButtonInput routes pointers and focus to it.
#pragma once

#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

#include <glm/vec2.hpp>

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

    // Its hit area in canvas points, centred on the object; zero means "the size of the Image on
    // the same object" (the usual case: the button is as big as it looks).
    void SetSize(const glm::vec2& points) { size_ = points; }
    const glm::vec2& Size() const { return size_; }

    // Runs the listeners when the button is interactable and its object active; returns whether
    // it did. Listeners added during a click first run on the next; removed ones no longer run.
    bool Click();

    void SetInteractable(bool interactable) { interactable_ = interactable; }
    bool Interactable() const { return interactable_; }

    // A control the keys never focus (a running game's own buttons, which the arrow keys would
    // otherwise walk onto while they steer): reached by pointer only. Focusable by default.
    void SetKeyFocusable(bool focusable) { keyFocusable_ = focusable; }
    bool KeyFocusable() const { return keyFocusable_; }

    // A control of the pause itself (its menu): the one kind of button a paused game still hears.
    void SetWorksWhilePaused(bool works) { worksWhilePaused_ = works; }
    bool WorksWhilePaused() const { return worksWhilePaused_; }

    // Told true when a first pointer goes down on the button, and false when the last pointer
    // that went down on it lets go, wherever it is by then: each finger holds on its own, so a
    // second finger on the same control changes nothing until both are up.
    using HoldListener = std::function<void(bool held)>;
    void SetHoldListener(HoldListener listener) { hold_ = std::move(listener); }
    bool Held() const { return holds_ > 0; }
    // ButtonInput's calls, one Release for each Hold.
    void Hold();
    void Release();

private:
    struct Entry {
        int id;
        Listener run;
    };
    bool Registered(int id) const;

    std::vector<Entry> listeners_;
    int nextId_ = 1;
    bool interactable_ = true;
    bool worksWhilePaused_ = false;
    bool keyFocusable_ = true;
    glm::vec2 size_{0.0f};
    HoldListener hold_;
    int holds_ = 0;
};

}  // namespace platform::ui
