// Collator: what both hosts' collators share: one collator per normalised locale id, built on
// first use and never destroyed (so a reference stays valid for the life of the process), the
// root order with one log line for a locale the host cannot sort by, and the process locale's
// collator. Depends on LocaleName and the engine log; leaves the comparing itself to the host's
// backend (native/: ICU, web/: the browser's Intl).
#include "platform/culture/Collator.h"

#include <atomic>
#include <map>
#include <mutex>

#include "platform/culture/LocaleName.h"
#include "platform/engine/Log.h"

namespace platform::culture {

namespace {

struct Collators {
    std::mutex mutex;
    std::map<std::string, std::unique_ptr<Collator>, std::less<>> byId;
    std::atomic<const Collator*> current{nullptr};
};

Collators& AllCollators() {
    static Collators* collators = new Collators;
    return *collators;
}

}  // namespace

const Collator& Collator::ForLocale(std::string_view name) {
    Collators& all = AllCollators();
    const std::string id = LocaleName::Normalised(name);
    std::lock_guard lock(all.mutex);
    if (auto found = all.byId.find(id); found != all.byId.end()) return *found->second;
    std::string problem;
    std::unique_ptr<Collator> made = Open(id, problem);
    if (!made) {
        Log::Write("Unknown locale \"" + std::string(name) + "\" for sorting (" + problem + "); using the root order");
        made = Open({}, problem);
    }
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

}  // namespace platform::culture
