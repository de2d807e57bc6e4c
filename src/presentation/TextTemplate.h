// ObjectTemplate: how a pool of reusable objects (pop-up texts, hit effects) makes one more: a
// function that builds it, as a child of the pool's parent, from the scene's stored look.
#pragma once

#include <functional>

namespace platform {
class Engine;
class Object;
}  // namespace platform

namespace spectrail {

using ObjectTemplate = std::function<platform::Object&(platform::Engine& engine, platform::Object& parent)>;
using TextTemplate = ObjectTemplate;

// A label in the 3D scene with the default look, for pools the scene gives no template.
platform::Object& MakeDefaultPopupText(platform::Engine& engine, platform::Object& parent);

}  // namespace spectrail
