// Culture: the list of cultures built so far, the current one, and locale names read
// from the environment. Depends on Formatters and the engine log. Never calls
// setlocale: the C library's locale stays as the process has it.
#include "platform/culture/Culture.h"

#include <atomic>
#include <cstdlib>
#include <map>

#include "platform/culture/Formatters.h"
#include "platform/culture/LocaleName.h"
#include "platform/engine/Log.h"

namespace platform::culture {

namespace {

// Every culture built so far, and the current one. This is the process's one notion of
// "the device's culture", like the locale of the C library. Never destroyed, so a culture
// stays valid even for code that formats while the process exits.
struct Cultures {
    std::mutex mutex;
    std::map<std::string, std::unique_ptr<Culture>, std::less<>> byId;
    std::atomic<const Culture*> current{nullptr};
};

Cultures& AllCultures() {
    static Cultures* cultures = new Cultures;
    return *cultures;
}

std::string Shown(const Culture& culture) { return culture.IsInvariant() ? "the invariant culture" : culture.Name(); }

}  // namespace

Culture::Culture(std::string name, std::unique_ptr<Formatters> icu) : name_(std::move(name)), icu_(std::move(icu)) {}

Culture::~Culture() = default;

const Culture* Culture::Find(const std::string& localeId, std::string& problem) {
    Cultures& cultures = AllCultures();
    std::lock_guard lock(cultures.mutex);
    if (auto found = cultures.byId.find(localeId); found != cultures.byId.end()) return found->second.get();
    std::unique_ptr<Formatters> icu = Formatters::Open(localeId, problem);
    // Without its ICU data the invariant culture still exists; its formatting then fails cleanly.
    if (!icu && !localeId.empty()) return nullptr;
    auto culture = std::unique_ptr<Culture>(new Culture(localeId, std::move(icu)));
    return cultures.byId.emplace(localeId, std::move(culture)).first->second.get();
}

void Culture::MakeCurrent(const Culture& culture) { AllCultures().current.store(&culture, std::memory_order_release); }

const Culture& Culture::Current() {
    const Culture* current = AllCultures().current.load(std::memory_order_acquire);
    return current ? *current : FromEnvironment();
}

const Culture& Culture::Invariant() {
    std::string problem;
    return *Find({}, problem);
}

bool Culture::Set(std::string_view name) {
    std::string problem;
    const Culture* culture = Find(LocaleName::Normalised(name), problem);
    if (!culture) {
        Log::Write("Unknown culture \"" + std::string(name) + "\" (" + problem + "); keeping " + Shown(Current()));
        return false;
    }
    MakeCurrent(*culture);
    return true;
}

const Culture& Culture::FromEnvironment() {
    // The C library's precedence for numbers: the first of these that is set and not empty.
    const std::string name = LocaleName::FromEnvironment("LC_NUMERIC");
    std::string problem;
    const Culture* culture = Find(LocaleName::Normalised(name), problem);
    if (!culture) {
        Log::Write("Unknown locale \"" + name + "\" in the environment (" + problem + "); using the invariant culture");
        culture = &Invariant();
    }
    MakeCurrent(*culture);
    return *culture;
}

std::string Culture::GroupSeparator() const {
    std::lock_guard lock(mutex_);
    return icu_ ? icu_->GroupSeparator() : ",";
}

std::string Culture::DecimalSeparator() const {
    std::lock_guard lock(mutex_);
    return icu_ ? icu_->DecimalSeparator() : ".";
}

std::string Culture::DateSeparator() const {
    std::lock_guard lock(mutex_);
    return icu_ ? icu_->DateSeparator() : "/";
}

bool Culture::AppendNumber(std::string& out, const FormatArg& arg, const NumberStyle& style) const {
    std::lock_guard lock(mutex_);
    return icu_ && icu_->AppendNumber(out, arg, style);
}

bool Culture::AppendDate(std::string& out, const CivilDate& date, std::string_view pattern) const {
    std::lock_guard lock(mutex_);
    return icu_ && icu_->AppendDate(out, date, pattern);
}

}  // namespace platform::culture
