// Collator: one ICU collator per locale, built on first use and never destroyed, so a
// reference stays valid for the life of the process. ICU's compare is const and thread-safe.
// Leaves out strength and other collation options: the locale's defaults are what players read.
#include "platform/culture/Collator.h"

#include <atomic>
#include <cstdlib>
#include <map>
#include <mutex>

#include <unicode/coll.h>
#include <unicode/locid.h>

#include "platform/culture/LocaleName.h"
#include "platform/engine/Log.h"

namespace platform::culture {

struct Collator::Impl {
    std::unique_ptr<icu::Collator> icu;
};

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

// ICU has a collator for any well-formed locale, falling back through its parents to root; an
// id whose language ICU does not know at all falls back to root too, which is what we want.
std::unique_ptr<icu::Collator> OpenIcu(const std::string& id, std::string& problem) {
    UErrorCode status = U_ZERO_ERROR;
    const icu::Locale locale = id.empty() ? icu::Locale::getRoot() : icu::Locale(id.c_str());
    if (locale.isBogus()) {
        problem = "not a locale name";
        return nullptr;
    }
    std::unique_ptr<icu::Collator> icu(icu::Collator::createInstance(locale, status));
    if (U_FAILURE(status) || !icu) {
        problem = u_errorName(status);
        return nullptr;
    }
    return icu;
}

}  // namespace

Collator::Collator(std::string name, std::unique_ptr<Impl> impl) : name_(std::move(name)), impl_(std::move(impl)) {}

Collator::~Collator() = default;

const Collator& Collator::ForLocale(std::string_view name) {
    Collators& all = AllCollators();
    const std::string id = LocaleName::Normalised(name);
    std::lock_guard lock(all.mutex);
    if (auto found = all.byId.find(id); found != all.byId.end()) return *found->second;
    std::string problem;
    auto impl = std::make_unique<Impl>();
    impl->icu = OpenIcu(id, problem);
    if (!impl->icu && !id.empty()) {
        Log::Write("Unknown locale \"" + std::string(name) + "\" for sorting (" + problem + "); using the root order");
        impl->icu = OpenIcu({}, problem);
    }
    std::string shownId = impl->icu ? id : std::string();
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
    if (!impl_->icu) return a.compare(b);  // no ICU data at all: byte order beats a crash
    UErrorCode status = U_ZERO_ERROR;
    const UCollationResult result =
        impl_->icu->compareUTF8(icu::StringPiece(a.data(), static_cast<int32_t>(a.size())),
                                icu::StringPiece(b.data(), static_cast<int32_t>(b.size())), status);
    if (U_FAILURE(status)) return a.compare(b);
    return result == UCOL_LESS ? -1 : (result == UCOL_GREATER ? 1 : 0);
}

}  // namespace platform::culture
