// Input: what the player's devices say this frame: named axes (keyboard or stick, -1..1) and
// keys. A window backend or an autoplay feeds it; game code only reads it.
#pragma once

#include <map>
#include <set>
#include <string>

namespace platform {

enum class Key { Left, Right, A, D, Escape, Space, Return, Up, Down };

class Input {
public:
    float GetAxis(const std::string& name) const;
    void SetAxis(const std::string& name, float value);

    bool GetKey(Key key) const { return held_.count(key) != 0; }
    // Pressed in this frame.
    bool GetKeyDown(Key key) const { return pressed_.count(key) != 0; }
    void SetKey(Key key, bool down);
    // Called at the start of every frame, before the backend reports new events.
    void BeginFrame() { pressed_.clear(); }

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
};

}  // namespace platform
