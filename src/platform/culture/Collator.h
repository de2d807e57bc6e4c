// Collator: compares texts as a dictionary of a culture orders them ("apple" before "Banane",
// "Äpfel" between "Apfel" and "Banane" in German, after "Zebra" in Swedish). Depends on the
// host's collation (ICU on the desktop, Intl in the browser), inside the backends' .cpp only.
// The C and POSIX locales and an unset locale use the root collation, the order of the
// invariant culture, never ICU's code-point order for en_US_POSIX.
#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace platform::culture {

class Collator {
public:
    ~Collator();
    Collator(const Collator&) = delete;
    Collator& operator=(const Collator&) = delete;

    // The collator of the process locale for ordering (LC_ALL, else LC_COLLATE, else LANG),
    // made on first use and kept for the life of the process.
    static const Collator& Current();
    // The collator of a named locale ("de_DE", "sv-SE.UTF-8"); "", "C" and "POSIX" give the root
    // collation. An unknown locale writes one log line and gives the root collation.
    static const Collator& ForLocale(std::string_view name);
    // Picks the collator of the process locale again (after the environment changed).
    static const Collator& FromEnvironment();

    // Below zero when `a` sorts before `b`, zero when they are equal, above zero otherwise.
    // Bytes that are not UTF-8 count as U+FFFD. Safe to call from several threads.
    int Compare(std::string_view a, std::string_view b) const;
    bool Less(std::string_view a, std::string_view b) const { return Compare(a, b) < 0; }

    // The normalised locale id it was made for; empty for the root collation.
    const std::string& Name() const { return name_; }

private:
    struct Impl;
    Collator(std::string name, std::unique_ptr<Impl> impl);
    // The host's collator of a normalised locale id, named by it; null, with the reason in
    // `problem`, when the host has no collation for it. The root order ("") is always there
    // (byte order when the host has no data at all). Each host's backend defines it.
    static std::unique_ptr<Collator> Open(const std::string& id, std::string& problem);
    std::string name_;
    std::unique_ptr<Impl> impl_;
};

}  // namespace platform::culture
