// Gradient: a colour that changes over a normalised time 0..1, given as colour keys. Between
// keys the colour blends straight; before the first and after the last it holds. An empty
// gradient is white throughout. Alpha travels in the same keys (no separate alpha keys).
#pragma once

#include <initializer_list>
#include <vector>

#include "platform/ui/Color.h"

namespace platform::ui {

class Gradient {
public:
    struct Key {
        float time;
        Color color;
        bool operator==(const Key&) const = default;
    };

    Gradient() = default;
    Gradient(std::initializer_list<Key> keys);
    static Gradient Solid(const Color& color);

    // Keeps the keys in time order; times are clamped to 0..1, a NaN time is logged and dropped.
    void AddKey(float time, const Color& color);
    const std::vector<Key>& Keys() const { return keys_; }
    Color Evaluate(float time) const;

    bool operator==(const Gradient&) const = default;

private:
    std::vector<Key> keys_;
};

}  // namespace platform::ui
