// TextTemplate: how a pop-up pool makes one more text object: a function that builds it, as
// a child of the pool, from the scene's stored look.
#pragma once

#include <functional>

namespace platform {
class Engine;
class Object;
}  // namespace platform

namespace spectrail {

using TextTemplate = std::function<platform::Object&(platform::Engine& engine, platform::Object& parent)>;

// A label in the 3D scene with the default look, for pools the scene gives no template.
platform::Object& MakeDefaultPopupText(platform::Engine& engine, platform::Object& parent);

}  // namespace spectrail
