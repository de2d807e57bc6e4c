// TextCase: lower-casing by the rules of a culture, for searches that ignore case in any
// language ("BEAT" finds "beat", "ÄPFEL" finds "äpfel", Turkish "I" lowers to dotless "ı").
// Depends on ICU (inside the .cpp only). Leaves out upper-casing and full case folding.
#pragma once

#include <string>
#include <string_view>

namespace platform::culture {

class TextCase {
public:
    // `utf8` lower-cased under the process locale for text (LC_ALL, else LC_CTYPE, else LANG;
    // unset, C or POSIX use the root rules). Bytes that are not UTF-8 come out as U+FFFD.
    static std::string Lower(std::string_view utf8);
    // The same under a named locale ("tr_TR"; "" for the root rules).
    static std::string Lower(std::string_view utf8, std::string_view locale);
};

}  // namespace platform::culture
