/*
 * Stores builder functions by name and runs the matching one on each Instantiate call, handing
 * back the address of the object it returns. Registering a name again replaces its builder.
 */
#include "platform/engine/Resources.h"

#include "platform/engine/Log.h"
#include "platform/engine/Object.h"

namespace platform {

void Resources::Register(const std::string& name, Template build) { templates_[name] = std::move(build); }

bool Resources::Has(const std::string& name) const { return templates_.count(name) != 0; }

Object* Resources::Instantiate(Engine& engine, const std::string& name) const {
    auto it = templates_.find(name);
    if (it == templates_.end()) {
        Log::Write("No stored template named " + name);
        return nullptr;
    }
    return &it->second(engine);
}

}  // namespace platform
