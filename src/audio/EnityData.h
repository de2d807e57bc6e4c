// EnityData: one note template object and the entity template made from it when the game
// scene starts, so spawning a note never converts anything.
#pragma once

#include "platform/ecs/EntityTemplate.h"

namespace platform {
class Object;
}

namespace spectrail {

struct EnityData {
    platform::Object* template_ = nullptr;  // "template" is a C++ keyword
    platform::ecs::EntityTemplate entityTemplate;
};

}  // namespace spectrail
