// Gradient: sorted keys and a straight blend between the two keys around a time.
// Keys are few (a handful per effect), so a sorted vector and a binary search are plenty.
// Depends on the engine's log for dropped keys only.
#include "platform/ui/Gradient.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Log.h"

namespace platform::ui {

Gradient::Gradient(std::initializer_list<Key> keys) {
    for (const Key& key : keys) AddKey(key.time, key.color);
}

Gradient Gradient::Solid(const Color& color) { return Gradient{{0.0f, color}}; }

void Gradient::AddKey(float time, const Color& color) {
    if (std::isnan(time)) {
        Log::Write("Gradient key at time NaN dropped");
        return;
    }
    time = std::clamp(time, 0.0f, 1.0f);
    // After any key of the same time, so that keys given in order stay in that order.
    auto at = std::upper_bound(keys_.begin(), keys_.end(), time, [](float t, const Key& k) { return t < k.time; });
    keys_.insert(at, Key{time, color});
}

Color Gradient::Evaluate(float time) const {
    if (keys_.empty()) return Color::White();
    if (!(time > keys_.front().time)) return keys_.front().color;  // NaN holds the first colour too
    if (time >= keys_.back().time) return keys_.back().color;
    auto next = std::upper_bound(keys_.begin(), keys_.end(), time, [](float t, const Key& k) { return t < k.time; });
    auto previous = next - 1;
    const float span = next->time - previous->time;
    return previous->color.Mix(next->color, (time - previous->time) / span);
}

}  // namespace platform::ui
