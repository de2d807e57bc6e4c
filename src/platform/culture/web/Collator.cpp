// Collator's browser backend: the browser's Intl.Collator of a locale (the JS side keeps the
// Intl objects by tag). Intl's compare is what the page's own lists use, so the song list sorts
// as the player's browser sorts everywhere else. The collators' registry is shared with the
// desktop's (culture/Collator.cpp).
#include "platform/culture/Collator.h"

#include <emscripten.h>

namespace platform::culture {

namespace {

// -1, 0 or 1; 2 when Intl has no collator for the tag at all.
// clang-format off
EM_JS(int, app_intl_compare, (const char* tag, const char* a, int aSize, const char* b, int bSize), {
    var locale = UTF8ToString(tag);
    var cache = Module.appCollators || (Module.appCollators = {});
    var collator = cache[locale];
    if (!collator) {
        try {
            collator = new Intl.Collator(locale === '' ? 'und' : locale);
        } catch (e) {
            return 2;
        }
        cache[locale] = collator;
    }
    var r = collator.compare(UTF8ToString(a, aSize), UTF8ToString(b, bSize));
    return r < 0 ? -1 : (r > 0 ? 1 : 0);
});
// clang-format on

// clang-format off
EM_JS(int, app_intl_collates, (const char* tag), {
    try {
        return Intl.Collator.supportedLocalesOf([UTF8ToString(tag)]).length > 0 ? 1 : 0;
    } catch (e) {
        return 0;
    }
});
// clang-format on

// Intl's BCP 47 tag of an ICU-style id: "de_DE" is "de-DE".
std::string TagOf(const std::string& id) {
    std::string tag = id;
    for (char& c : tag) {
        if (c == '_') c = '-';
    }
    return tag;
}

}  // namespace

struct Collator::Impl {
    std::string tag;  // "" for the root order
};

Collator::Collator(std::string name, std::unique_ptr<Impl> impl) : name_(std::move(name)), impl_(std::move(impl)) {}

Collator::~Collator() = default;

std::unique_ptr<Collator> Collator::Open(const std::string& id, std::string& problem) {
    auto impl = std::make_unique<Impl>();
    impl->tag = TagOf(id);
    if (!id.empty() && !app_intl_collates(impl->tag.c_str())) {
        problem = "the browser has no collation for it";
        return nullptr;
    }
    return std::unique_ptr<Collator>(new Collator(id, std::move(impl)));
}

int Collator::Compare(std::string_view a, std::string_view b) const {
    const int r = app_intl_compare(impl_->tag.c_str(), a.data(), static_cast<int>(a.size()), b.data(),
                                   static_cast<int>(b.size()));
    return r == 2 ? a.compare(b) : r;
}

}  // namespace platform::culture
