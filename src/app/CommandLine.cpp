/*
 * Sorts the words in one pass into positional arguments and options, then converts values on
 * request. The pass stops at the first mistake, leaving later words unread, so callers check Ok
 * before relying on the rest. The readers treat an absent option as success and leave the output
 * untouched, which lets callers preset defaults.
 */
#include "app/CommandLine.h"

#include <charconv>
#include <cmath>

#include "platform/engine/RealText.h"

namespace spectrail::app {

CommandLine::CommandLine(const std::vector<std::string>& words, const std::set<std::string>& valued,
                         const std::set<std::string>& flags, const std::set<std::string>& repeatable) {
    for (size_t i = 0; i < words.size(); ++i) {
        const std::string& w = words[i];
        // A bare "--" and single-dash words such as "-5" count as positional.
        if (w.rfind("--", 0) != 0 || w.size() == 2) {
            positional_.push_back(w);
            continue;
        }
        const std::string name = w.substr(2);
        if (values_.count(name) && !repeatable.count(name)) {
            error_ = "option --" + name + " is given more than once";
            return;
        }
        if (flags.count(name)) {
            values_[name] = "";
        } else if (valued.count(name)) {
            if (i + 1 >= words.size()) {
                error_ = "option --" + name + " needs a value";
                return;
            }
            // The next word is taken whatever it looks like: "--fps --pause" gives fps the value
            // "--pause".
            values_[name] = words[++i];
            repeated_[name].push_back(values_[name]);
        } else {
            error_ = "unknown option --" + name;
            return;
        }
    }
}

std::optional<std::string> CommandLine::Value(const std::string& name) const {
    auto it = values_.find(name);
    if (it == values_.end()) return std::nullopt;
    return it->second;
}

std::vector<std::string> CommandLine::Values(const std::string& name) const {
    auto it = repeated_.find(name);
    return it == repeated_.end() ? std::vector<std::string>{} : it->second;
}

bool CommandLine::Number(const std::string& name, double& out) {
    auto v = Value(name);
    if (!v) return true;
    double parsed = 0.0;
    // The finite check also refuses infinities and NaN, which could slip through later range
    // comparisons.
    if (!platform::RealText::Parse(*v, parsed) || !std::isfinite(parsed)) {
        error_ = "option --" + name + " needs a number, not '" + *v + "'";
        return false;
    }
    out = parsed;
    return true;
}

}  // namespace spectrail::app

namespace spectrail::app {

bool CommandLine::WholeNumber(const std::string& name, uint64_t& out) {
    auto v = Value(name);
    if (!v) return true;
    uint64_t parsed = 0;
    auto [end, ec] = std::from_chars(v->data(), v->data() + v->size(), parsed);
    // Parsing must reach the end of the word: "1.5" stops at the dot and is refused, while
    // 18446744073709551616 overflows and sets ec.
    if (v->empty() || ec != std::errc() || end != v->data() + v->size()) {
        error_ = "option --" + name + " needs a whole number from 0 to 18446744073709551615, not '" + *v + "'";
        return false;
    }
    out = parsed;
    return true;
}

}  // namespace spectrail::app

namespace spectrail::app {

// Checks each value of a repeated option, not just the last; an absent option passes.
bool CommandLine::NotEmpty(const std::string& name) {
    for (const std::string& v : Values(name)) {
        if (v.empty()) {
            error_ = "option --" + name + " needs a folder name, not an empty word";
            return false;
        }
    }
    return true;
}

}  // namespace spectrail::app
