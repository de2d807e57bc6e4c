// Collator's desktop backend: one ICU collator per locale. ICU's compare is const and
// thread-safe. Leaves out strength and other collation options: the locale's defaults are what
// players read. The collators' registry is shared with the browser's (culture/Collator.cpp).
#include "platform/culture/Collator.h"

#include <unicode/coll.h>
#include <unicode/locid.h>

namespace platform::culture {

struct Collator::Impl {
    std::unique_ptr<icu::Collator> icu;
};

Collator::Collator(std::string name, std::unique_ptr<Impl> impl) : name_(std::move(name)), impl_(std::move(impl)) {}

Collator::~Collator() = default;

// ICU has a collator for any well-formed locale, falling back through its parents to root; an
// id whose language ICU does not know at all falls back to root too, which is what we want.
std::unique_ptr<Collator> Collator::Open(const std::string& id, std::string& problem) {
    UErrorCode status = U_ZERO_ERROR;
    const icu::Locale locale = id.empty() ? icu::Locale::getRoot() : icu::Locale(id.c_str());
    if (locale.isBogus()) {
        problem = "not a locale name";
        return nullptr;
    }
    auto impl = std::make_unique<Impl>();
    impl->icu.reset(icu::Collator::createInstance(locale, status));
    if (U_FAILURE(status) || !impl->icu) {
        problem = u_errorName(status);
        impl->icu.reset();
        if (!id.empty()) return nullptr;
    }
    return std::unique_ptr<Collator>(new Collator(id, std::move(impl)));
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
