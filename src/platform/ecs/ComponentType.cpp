// ComponentType: readable names for log lines, demangled through the C++ runtime
// (<cxxabi.h>) and cut to the last name. Identity never depends on the name; only the log
// lines use it.
#include "platform/ecs/ComponentType.h"

#include <cxxabi.h>
#include <cstdlib>
#include <memory>

namespace platform::ecs {

std::string ComponentType::Name() const {
    if (info_ == nullptr) {
        return "(none)";
    }
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(info_->name(), nullptr, nullptr, &status),
                                                     std::free);
    std::string name = (status == 0 && demangled) ? demangled.get() : info_->name();
    // Keep the last name only: "platform::ecs::Translation" reads as "Translation".
    if (name.find('<') == std::string::npos) {
        const auto colon = name.rfind("::");
        if (colon != std::string::npos) {
            name.erase(0, colon + 2);
        }
    }
    return name;
}

}  // namespace platform::ecs
