// Jobs: the free forms of EntityManager's job calls, so that systems read as
// `ScheduleParallel<Translation, const Speed>(Manager(), pass)`. They only forward to the
// manager; jobs, ordering and chunking live in EntityManager and JobHandle.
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
