// TextCase: ICU's locale-aware lower-casing on UTF-16 and back. The environment is read at
// every call: it is cheap next to the case mapping and follows a locale changed in tests.
#include "platform/culture/TextCase.h"

#include <unicode/locid.h>
#include <unicode/unistr.h>

#include "platform/culture/LocaleName.h"

namespace platform::culture {

std::string TextCase::Lower(std::string_view utf8) { return Lower(utf8, LocaleName::FromEnvironment("LC_CTYPE")); }

std::string TextCase::Lower(std::string_view utf8, std::string_view locale) {
    const std::string id = LocaleName::Normalised(locale);
    const icu::Locale rules = id.empty() ? icu::Locale::getRoot() : icu::Locale(id.c_str());
    icu::UnicodeString text =
        icu::UnicodeString::fromUTF8(icu::StringPiece(utf8.data(), static_cast<int32_t>(utf8.size())));
    text.toLower(rules);
    std::string out;
    text.toUTF8String(out);
    return out;
}

}  // namespace platform::culture
