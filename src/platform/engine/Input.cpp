/*
 * Keeps device state that lasts across frames beside events that live for one. BeginFrame must run
 * before a frame's events are fed in, because it clears the one-frame lists.
 */
#include "platform/engine/Input.h"

#include <algorithm>

namespace platform {

float Input::GetAxis(const std::string& name) const {
    auto it = axes_.find(name);
    return it == axes_.end() ? 0.0f : it->second;
}

void Input::SetAxis(const std::string& name, float value) { axes_[name] = std::clamp(value, -1.0f, 1.0f); }

void Input::SetKey(Key key, bool down) {
    if (down) {
        // A repeated down for a key already held stops here, so it is not counted as a new press.
        if (!held_.insert(key).second) return;
        pressed_.insert(key);
        if (key == Key::Backspace) edits_.push_back(EDIT_BACKSPACE);
    } else {
        // pressed_ is left alone: a key pressed and released within one frame still answers
        // GetKeyDown, though GetKey is already false.
        held_.erase(key);
    }
}

bool Input::GetNamedKeyDown(const std::string& name) const {
    return !name.empty() && std::find(namedDown_.begin(), namedDown_.end(), name) != namedDown_.end();
}

void Input::SetNamedKey(const std::string& name, bool down) {
    if (name.empty()) return;
    if (!down) {
        heldNames_.erase(name);
        return;
    }
    if (heldNames_.insert(name).second) namedDown_.push_back(name);
}

void Input::PushPointer(const PointerEvent& event) { pointer_.push_back(event); }

void Input::BeginFrame() {
    pressed_.clear();
    namedDown_.clear();
    // clear() keeps the capacity: a frame with a press allocates nothing once warm.
    pointer_.clear();
    text_.clear();
    edits_.clear();
    scroll_ = glm::vec2(0.0f);
    focusLost_ = false;
}

}  // namespace platform
