// Small components shared by the entity-world tests: plain values and one tag, named for
// what the tests do with them rather than after anything in a game.
// Header only; no behaviour.
#pragma once

#include <cstdint>

namespace ecs_test {

struct Speed {
    float Value = 0.0f;
};
struct Spin {
    float Value = 0.0f;
};
struct Counter {
    int64_t Value = 0;
};
struct Marked {};

}  // namespace ecs_test
