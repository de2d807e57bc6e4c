// ObjectConversion: turns a scene object used as a template (a note's look, say) into an
// entity template once, so making an entity later copies plain values only. The entity gets
// the object's world position and orientation, and a RenderLink by which a renderer finds
// the object whose look (and whose children's looks) it draws.
#pragma once

#include "platform/ecs/EntityTemplate.h"

namespace platform {
class Object;
}

namespace platform::ecs {

class EntityManager;

EntityTemplate ConvertObject(EntityManager& manager, const Object& templateObject);

}  // namespace platform::ecs
