// LocaleName: trimming and cutting locale names; reading the environment. No setlocale: the
// C library's locale stays as the process has it.
#include "platform/culture/LocaleName.h"

#include <cstdlib>

namespace platform::culture {

namespace {

std::string_view Trim(std::string_view text) {
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

}  // namespace

std::string LocaleName::Normalised(std::string_view name) {
    name = Trim(name);
    name = name.substr(0, name.find_first_of(".@"));
    if (name == "C" || name == "POSIX") return {};
    std::string id(name);
    for (char& c : id) {
        if (c == '-') c = '_';
    }
    return id;
}

std::string LocaleName::FromEnvironment(const char* category) {
    for (const char* variable : {"LC_ALL", category, "LANG"}) {
        const char* value = std::getenv(variable);
        if (value && *value) return value;
    }
    return {};
}

}  // namespace platform::culture
