// LocaleName: locale names as the environment gives them, read the way the C library does
// (LC_ALL, then the category's variable, then LANG) and normalised to ICU ids ("de_DE").
// Depends on the standard library only. "C" and "POSIX" come out as "" (the invariant culture).
#pragma once

#include <string>
#include <string_view>

namespace platform::culture {

class LocaleName {
public:
    // "de_DE.UTF-8@euro" and "de-DE" become "de_DE"; "", "C", "C.UTF-8" and "POSIX" become "".
    static std::string Normalised(std::string_view name);
    // The first of LC_ALL, `category` (such as "LC_COLLATE") and LANG that is set and not empty.
    static std::string FromEnvironment(const char* category);
};

}  // namespace platform::culture
