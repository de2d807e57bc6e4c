/*
 * Reads the object's world position and rotation once, at conversion, so later moves of the object
 * do not reach the template; the template's id is then linked to the object for rendering.
 */
#include "platform/ecs/ObjectConversion.h"

#include "platform/ecs/EntityManager.h"
#include "platform/ecs/Rotation.h"
#include "platform/ecs/Translation.h"
#include "platform/engine/Object.h"

namespace platform::ecs {

EntityTemplate ConvertObject(EntityManager& manager, const Object& templateObject) {
    EntityTemplate tpl = manager.CreateTemplate();
    const Transform& t = templateObject.GetTransform();
    manager.AddToTemplate(tpl, Translation{t.WorldPosition()});
    manager.AddToTemplate(tpl, Rotation{t.WorldRotation()});
    manager.LinkTemplateObject(tpl.Id(), templateObject);
    return tpl;
}

}  // namespace platform::ecs
