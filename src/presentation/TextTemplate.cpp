/*
 * Builds a plain fallback label for pop-up pools, attached under the given parent, with no text or
 * position set.
 */
#include "presentation/TextTemplate.h"

#include "platform/engine/Engine.h"
#include "platform/ui/Text3D.h"

namespace spectrail {

platform::Object& MakeDefaultPopupText(platform::Engine& engine, platform::Object& parent) {
    platform::Object& object = engine.CreateObject("PopupText", &parent);
    object.AddComponent<platform::ui::Text3D>();
    return object;
}

}  // namespace spectrail
