// Input: what the player's devices say this frame: named axes (keyboard or stick, -1..1), keys,
// pointer presses and moves (mouse or touch, in window pixels), scrolling, typed text and the
// window's size. A device backend or an autoplay feeds it; game code and the button router only
// read it. It knows no device: gamepad buttons arrive as the keys they stand for.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

namespace platform {

// Escape is also the phone's back key and a pad's B; Return also a pad's A; the arrows also
// the d-pad. P pauses, F11 toggles fullscreen, Backspace deletes in a text field,
// F12 saves a screenshot.
enum class Key { Left, Right, A, D, Escape, Space, Return, Up, Down, P, F11, W, S, Tab, Backspace, F12, R };

enum class PointerSource { Mouse, Touch };
enum class PointerPhase { Down, Move, Up };

struct PointerEvent {
    PointerPhase phase = PointerPhase::Down;
    PointerSource source = PointerSource::Mouse;
    int64_t id = 0;            // the finger (touch) or 0 (mouse)
    glm::vec2 position{0.0f};  // window pixels, from the top left
};

class Input {
public:
    float GetAxis(const std::string& name) const;
    void SetAxis(const std::string& name, float value);

    bool GetKey(Key key) const { return held_.count(key) != 0; }
    // Pressed in this frame.
    bool GetKeyDown(Key key) const { return pressed_.count(key) != 0; }
    // Some key went down in this frame (a splash skips on any).
    bool AnyKeyDown() const { return !pressed_.empty(); }
    void SetKey(Key key, bool down);

    // Every key and pad button by the name the system gives it ("J", "Left Shift", "Pad a"),
    // beside the fixed keys above: what the player rebinds an action to.
    bool GetNamedKey(const std::string& name) const { return !name.empty() && heldNames_.count(name) != 0; }
    bool GetNamedKeyDown(const std::string& name) const;
    // The names that went down this frame, in order (a key being bound takes the first).
    const std::vector<std::string>& NamedKeysDown() const { return namedDown_; }
    void SetNamedKey(const std::string& name, bool down);

    // Presses, moves and releases of this frame, in the order they happened.
    void PushPointer(const PointerEvent& event);
    const std::vector<PointerEvent>& PointerEvents() const { return pointer_; }

    // Scrolling of this frame in canvas points (wheel and touch drag alike; positive is up).
    void AddScroll(glm::vec2 points) { scroll_ += points; }
    glm::vec2 ScrollDelta() const { return scroll_; }

    // Text typed this frame, UTF-8 (a search field reads it).
    void AddText(std::string_view utf8) {
        text_.append(utf8);
        edits_.append(utf8);
    }
    const std::string& TextTyped() const { return text_; }
    // This frame's typing in the order it came: the typed text with EDIT_BACKSPACE wherever
    // Backspace went down (each press, and each repeat the system sends for a held key). A fast
    // typist fits several presses into one frame, which GetKeyDown counts as one.
    static constexpr char EDIT_BACKSPACE = '\b';
    const std::string& TextEdits() const { return edits_; }
    // The system repeats a held Backspace: one more letter goes.
    void RepeatBackspace() { edits_.push_back(EDIT_BACKSPACE); }

    // The drawable size of the window in pixels; a headless run keeps a desktop window's size.
    void SetScreenSize(glm::vec2 pixels) { screen_ = pixels; }
    glm::vec2 ScreenSize() const { return screen_; }

    // The player went to another window in this frame. Whoever can pause (a running game) does;
    // a menu just waits, as it always can.
    void SetFocusLost() { focusLost_ = true; }
    bool FocusLost() const { return focusLost_; }

    // Called at the start of every frame, before the backend reports new events. Held keys,
    // axes and the screen size carry over; everything that happened "this frame" is cleared.
    void BeginFrame();

    // The phone build answers true; the desktop has a keyboard.
    static constexpr bool IsAndroid() {
#if defined(__ANDROID__)
        return true;
#else
        return false;
#endif
    }

private:
    std::map<std::string, float> axes_;
    std::set<Key> held_;
    std::set<Key> pressed_;
    std::set<std::string> heldNames_;
    std::vector<std::string> namedDown_;
    std::vector<PointerEvent> pointer_;
    glm::vec2 scroll_{0.0f};
    std::string text_;
    std::string edits_;
    bool focusLost_ = false;
    glm::vec2 screen_{1280.0f, 720.0f};
};

}  // namespace platform
