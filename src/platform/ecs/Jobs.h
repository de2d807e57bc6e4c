// Jobs: the free forms of EntityManager's job calls, for systems that read as
// `ScheduleParallel<Translation, const Speed>(Manager(), pass)`. Nothing more than forwarding.
#pragma once

#include <utility>

#include "platform/ecs/EntityManager.h"
#include "platform/ecs/JobHandle.h"

namespace platform::ecs {

template <class... Access, class Fn>
JobHandle ScheduleParallel(EntityManager& manager, Fn fn) {
    return manager.ScheduleParallel<Access...>(std::move(fn));
}

template <class... Access, class Fn>
void RunSerial(EntityManager& manager, Fn&& fn) {
    manager.RunSerial<Access...>(std::forward<Fn>(fn));
}

}  // namespace platform::ecs
