// TextCase: the browser's toLocaleLowerCase, which knows each language's rules (Turkish "I"
// to dotless "ı") as ICU does on the desktop. The environment is read at every call.
#include "platform/culture/TextCase.h"

#include <emscripten.h>

#include <cstdlib>

#include "platform/culture/LocaleName.h"

namespace platform::culture {

namespace {

// clang-format off
EM_JS(char*, app_intl_lower, (const char* tag, const char* text, int size), {
    var s = UTF8ToString(text, size);
    var locale = UTF8ToString(tag);
    var lower;
    try {
        lower = locale === '' ? s.toLowerCase() : s.toLocaleLowerCase(locale);
    } catch (e) {
        lower = s.toLowerCase();
    }
    var bytes = lengthBytesUTF8(lower) + 1;
    var out = _malloc(bytes);
    stringToUTF8(lower, out, bytes);
    return out;
});
// clang-format on

}  // namespace

std::string TextCase::Lower(std::string_view utf8) { return Lower(utf8, LocaleName::FromEnvironment("LC_CTYPE")); }

std::string TextCase::Lower(std::string_view utf8, std::string_view locale) {
    std::string tag = LocaleName::Normalised(locale);
    for (char& c : tag) {
        if (c == '_') c = '-';
    }
    char* raw = app_intl_lower(tag.c_str(), utf8.data(), static_cast<int>(utf8.size()));
    std::string out(raw ? raw : "");
    std::free(raw);
    return out;
}

}  // namespace platform::culture
