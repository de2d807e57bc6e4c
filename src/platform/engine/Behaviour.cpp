/*
 * Sequences are registered under the object, not the behaviour, so StopAllCoroutines also ends
 * those that other behaviours on the same object started.
 */
#include "platform/engine/Behaviour.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"

namespace platform {

bool Behaviour::IsActiveAndEnabled() const { return enabled_ && GetObject().ActiveInHierarchy(); }

void Behaviour::StartCoroutine(Coroutine coroutine) {
    GetEngine().Coroutines().Start(GetObject(), std::move(coroutine));
}

void Behaviour::StopAllCoroutines() { GetEngine().Coroutines().StopAll(GetObject()); }

}  // namespace platform
