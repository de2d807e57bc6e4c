// Collator: the browser's Intl.Collator of a locale, one per locale, built on first use and
// never destroyed (the JS side keeps the Intl objects by tag). Intl's compare is what the page's
// own lists use, so the song list sorts as the player's browser sorts everywhere else.
#include "platform/culture/Collator.h"

#include <emscripten.h>

#include <atomic>
#include <map>
#include <mutex>

#include "platform/culture/LocaleName.h"
#include "platform/engine/Log.h"

namespace platform::culture {

namespace {

// -1, 0 or 1; 2 when Intl has no collator for the tag at all.
EM_JS(int, spectrail_intl_compare, (const char* tag, const char* a, int aSize, const char* b, int bSize), {
    var locale = UTF8ToString(tag);
    var cache = Module.spectrailCollators || (Module.spectrailCollators = {});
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

EM_JS(int, spectrail_intl_collates, (const char* tag), {
    try {
        return Intl.Collator.supportedLocalesOf([UTF8ToString(tag)]).length > 0 ? 1 : 0;
    } catch (e) {
        return 0;
    }
});

struct Collators {
    std::mutex mutex;
    std::map<std::string, std::unique_ptr<Collator>, std::less<>> byId;
    std::atomic<const Collator*> current{nullptr};
};

Collators& AllCollators() {
    static Collators* collators = new Collators;
    return *collators;
}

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

const Collator& Collator::ForLocale(std::string_view name) {
    Collators& all = AllCollators();
    const std::string id = LocaleName::Normalised(name);
    std::lock_guard lock(all.mutex);
    if (auto found = all.byId.find(id); found != all.byId.end()) return *found->second;
    auto impl = std::make_unique<Impl>();
    impl->tag = TagOf(id);
    std::string shownId = id;
    if (!id.empty() && !spectrail_intl_collates(impl->tag.c_str())) {
        Log::Write("Unknown locale \"" + std::string(name) + "\" for sorting (the browser has no collation for it); "
                   "using the root order");
        impl->tag.clear();
        shownId.clear();
    }
    auto made = std::unique_ptr<Collator>(new Collator(std::move(shownId), std::move(impl)));
    return *all.byId.emplace(id, std::move(made)).first->second;
}

const Collator& Collator::FromEnvironment() {
    const Collator& collator = ForLocale(LocaleName::FromEnvironment("LC_COLLATE"));
    AllCollators().current.store(&collator, std::memory_order_release);
    return collator;
}

const Collator& Collator::Current() {
    const Collator* current = AllCollators().current.load(std::memory_order_acquire);
    return current ? *current : FromEnvironment();
}

int Collator::Compare(std::string_view a, std::string_view b) const {
    const int r = spectrail_intl_compare(impl_->tag.c_str(), a.data(), static_cast<int>(a.size()), b.data(),
                                         static_cast<int>(b.size()));
    return r == 2 ? a.compare(b) : r;
}

}  // namespace platform::culture
